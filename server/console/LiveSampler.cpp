/*
 * A background thread asks the server clock about once a second of real time and, when a full
 * period has passed since the last sample, reads the metrics and adds one row to the store in a
 * transaction. Sample can also be called directly; its own mutex keeps two callers apart while
 * they use the previous store times. A second mutex guards the stop flag and is released during
 * the write, so Stop can set the flag meanwhile and then join the thread.
 */
#include "LiveSampler.h"

#include "server/ServerLog.h"

#include <fmt/format.h>
#include <unistd.h>

namespace Server {

LiveSampler::LiveSampler(Store& store, const Clock& clock, const Metrics& metrics, int periodSeconds)
    : store_(store), clock_(clock), metrics_(metrics), periodSeconds_(periodSeconds) {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    processId_ = fmt::format("{}:{}", host, getpid());
}

LiveSampler::~LiveSampler() {
    Stop();
}

void LiveSampler::Start() {
    if (thread_.joinable()) return;
    thread_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            // The server clock decides when a sample is due (a test moves it); a second of real
            // time is how often it is asked.
            if (clock_.NowSeconds() - lastSample_ >= periodSeconds_) {
                lock.unlock();
                try {
                    Sample();
                } catch (const std::exception& e) {
                    ServerLog::Warning("live figures not written: {}", e.what());
                }
                lock.lock();
            }
            wake_.wait_for(lock, std::chrono::seconds(1), [&] { return stopping_; });
        }
    });
}

void LiveSampler::Stop() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the thread cannot check the flag, miss this change and then
        // sleep through the notification.
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void LiveSampler::Sample() {
    std::lock_guard guard(sampleMutex_);
    LiveSample s;
    s.processId = processId_;
    s.time = clock_.NowSeconds();
    s.sessions = metrics_.sessionsOpen.load();
    s.logins = metrics_.logins.load();
    s.heartbeats = metrics_.MessageCount("C2S_heartbeat");
    s.money = metrics_.MessageCount("C2S_update_spec_coin") + metrics_.MessageCount("C2S_redeem_spec_coin");
    auto times = metrics_.StoreTimeCounts();
    s.dbP50Us = Metrics::StoreTimeQuantile(lastTimes_, times, 0.50);
    s.dbP99Us = Metrics::StoreTimeQuantile(lastTimes_, times, 0.99);
    lastTimes_ = times;
    // Noted before the write: after a failed one the thread waits a whole period instead of trying
    // again each second.
    lastSample_ = s.time;
    store_.Transact([&](StoreTx& tx) { tx.AddLiveSample(s, s.time - 2 * 3600); });
}

} // namespace Server
