/*
 * Supplies the current time through a replaceable clock and turns Unix milliseconds into calendar
 * fields. A clock gives raw milliseconds and a zone offset, and IClock derives seconds, UtcNow and
 * LocalNow from them. Clock::Current returns the installed clock, or the system one while the slot
 * is null.
 */
#include "engine/Clock.h"

#include <chrono>
#include <ctime>

namespace Engine {
namespace {

IClock*& CurrentSlot() {
    static IClock* current = nullptr;
    return current;
}

SystemClock& TheSystemClock() {
    static SystemClock clock;
    return clock;
}

} // namespace

std::int64_t IClock::UnixSeconds() const {
    const std::int64_t ms = UnixMilliseconds();
    // Rounds down before 1970 too, where plain division would round towards zero: -1 ms gives
    // -(1000 / 1000) = -1, and -1001 ms gives -(2000 / 1000) = -2.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

DateTime IClock::UtcNow() const {
    return FromUnixMilliseconds(UnixMilliseconds());
}

DateTime IClock::LocalNow() const {
    // Shifting the instant by the offset lets the UTC conversion produce local calendar fields.
    return FromUnixMilliseconds(UnixMilliseconds() + std::int64_t{UtcOffsetSeconds()} * 1000);
}

DateTime IClock::FromUnixMilliseconds(std::int64_t unixMilliseconds) {
    using namespace std::chrono;
    const sys_time<milliseconds> instant{milliseconds{unixMilliseconds}};
    // floor keeps the time of day from going negative: -1 ms falls on 1969-12-31 at 23:59:59.999.
    const sys_days day = floor<days>(instant);
    const year_month_day ymd{day};
    const hh_mm_ss<milliseconds> tod{instant - day};
    return DateTime{static_cast<int>(ymd.year()),
                    static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(static_cast<unsigned>(ymd.day())),
                    static_cast<int>(tod.hours().count()),
                    static_cast<int>(tod.minutes().count()),
                    static_cast<int>(tod.seconds().count()),
                    static_cast<int>(tod.subseconds().count())};
}

std::int64_t SystemClock::UnixMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t SystemClock::MonotonicMilliseconds() const {
    using namespace std::chrono;
    // steady_clock counts from an unspecified start, so only differences between two readings mean
    // anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int SystemClock::UtcOffsetSeconds() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff includes daylight saving time, so the offset can change during the year.
    return static_cast<int>(local.tm_gmtoff);
}

IClock& Clock::Current() {
    IClock* current = CurrentSlot();
    return current ? *current : TheSystemClock();
}

void Clock::SetCurrent(IClock* clock) {
    CurrentSlot() = clock;
}

} // namespace Engine
