#pragma once
// A calendar date and time of day with millisecond precision, without a zone: the value is what a
// wall clock shows. Counted in milliseconds from 1970-01-01 00:00:00 of that same wall clock.
#include <cstdint>
#include <string>
#include <string_view>

namespace Quillon {

class DateTime {
public:
    DateTime() = default;
    static DateTime FromMilliseconds(std::int64_t wallMs) { return DateTime(wallMs); }
    // Month and day are 1-based; throws ArgumentOutOfRangeException for an impossible date.
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);

    std::int64_t Milliseconds() const noexcept { return ms_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const; // 0 = Sunday
    static int DaysInMonth(int year, int month);

    DateTime AddMilliseconds(std::int64_t ms) const { return DateTime(ms_ + ms); }
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(int days) const { return AddMilliseconds(std::int64_t(days) * 86400000); }
    // Seconds from `from` to this, with fraction.
    double SecondsSince(const DateTime& from) const { return double(ms_ - from.ms_) / 1000.0; }

    // Custom patterns: yyyy, MM, dd, HH, mm, ss, ffff (ten-thousandths), dddd (day name);
    // any other character is copied.
    std::string Format(std::string_view pattern) const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
    friend auto operator<=>(const DateTime&, const DateTime&) = default;

private:
    explicit DateTime(std::int64_t ms) : ms_(ms) {}
    void Civil(int& y, int& m, int& d) const;
    std::int64_t DayMs() const;

    std::int64_t ms_ = 0;
};

} // namespace Quillon
