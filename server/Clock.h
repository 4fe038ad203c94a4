#pragma once
// The server's notion of "now". Days, rate limits and duplicate checks read it, so tests can move
// time forward without sleeping.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace Server {

class Clock {
public:
    virtual ~Clock() = default;
    // Unix time in milliseconds.
    virtual int64_t NowMs() const = 0;
    int64_t NowSeconds() const { return NowMs() / 1000; }
};

class SystemClock final : public Clock {
public:
    int64_t NowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
};

// A clock that moves only when told; shared between threads of the server under test.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t startMs) : nowMs_(startMs) {}
    int64_t NowMs() const override { return nowMs_.load(); }
    void Advance(int64_t ms) { nowMs_ += ms; }
    void Set(int64_t ms) { nowMs_ = ms; }

private:
    std::atomic<int64_t> nowMs_;
};

// Day number of a Unix time in a zone `offsetSeconds` east of UTC: days change at local midnight.
inline int64_t ServerDay(int64_t unixSeconds, int offsetSeconds) {
    int64_t local = unixSeconds + offsetSeconds;
    return local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
}

} // namespace Server
