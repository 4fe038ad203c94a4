#pragma once
// Writes this process's live figures to the store every `console.sample_seconds` (server clock),
// so that the console of any process on a shared database draws every process. Keeps an hour.
#include "server/Clock.h"
#include "server/Metrics.h"
#include "server/SessionRegistry.h"
#include "server/Store.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace Server {

class LiveSampler {
public:
    LiveSampler(Store& store, const Clock& clock, const Metrics& metrics, int periodSeconds);
    ~LiveSampler();
    LiveSampler(const LiveSampler&) = delete;
    LiveSampler& operator=(const LiveSampler&) = delete;

    void Start();
    void Stop();
    // Writes one sample now.
    void Sample();
    const std::string& ProcessId() const { return processId_; }

private:
    Store& store_;
    const Clock& clock_;
    const Metrics& metrics_;
    int periodSeconds_;
    std::string processId_;
    Metrics::StoreTimes lastTimes_{};
    int64_t lastSample_ = 0;
    std::mutex sampleMutex_; // Sample's own state
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace Server
