#pragma once
// The wall clock, for dates and Unix time. Game and frame time live in Time; this is what the
// calendar says. Tests swap in a FakeClock to move across days without waiting.
#include <cstdint>

namespace Engine {

struct DateTime {
    int year = 1970;
    int month = 1; // 1-12
    int day = 1;   // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual std::int64_t UnixMilliseconds() const = 0;
    // Seconds east of UTC for the local zone at the current instant.
    virtual int UtcOffsetSeconds() const = 0;
    // A clock that only moves forward, for measuring real time: setting the date does not move
    // it. A fake clock moves both together.
    virtual std::int64_t MonotonicMilliseconds() const { return UnixMilliseconds(); }

    std::int64_t UnixSeconds() const;
    DateTime UtcNow() const;
    DateTime LocalNow() const;

    static DateTime FromUnixMilliseconds(std::int64_t unixMilliseconds);
};

class SystemClock final : public IClock {
public:
    std::int64_t UnixMilliseconds() const override;
    int UtcOffsetSeconds() const override;
    std::int64_t MonotonicMilliseconds() const override;
};

class FakeClock final : public IClock {
public:
    explicit FakeClock(std::int64_t unixMilliseconds = 1'700'000'000'000, int utcOffsetSeconds = 0)
        : now_(unixMilliseconds), offset_(utcOffsetSeconds) {}
    std::int64_t UnixMilliseconds() const override { return now_; }
    int UtcOffsetSeconds() const override { return offset_; }
    void SetUnixMilliseconds(std::int64_t unixMilliseconds) { now_ = unixMilliseconds; }
    void SetUtcOffsetSeconds(int seconds) { offset_ = seconds; }
    void AdvanceMilliseconds(std::int64_t milliseconds) { now_ += milliseconds; }
    void AdvanceSeconds(double seconds) { now_ += static_cast<std::int64_t>(seconds * 1000.0); }

private:
    std::int64_t now_;
    int offset_;
};

// The clock everybody reads. It observes; whoever installs a clock keeps it alive.
class Clock {
public:
    static IClock& Current();
    static void SetCurrent(IClock* clock); // nullptr restores the system clock
};

} // namespace Engine
