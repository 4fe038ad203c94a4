/*
 * Represents a moment as one signed count of milliseconds from 1970-01-01 and derives calendar
 * fields from it on demand. FromParts checks its parts and packs them into the count; the
 * accessors split it into a day number and a time within the day. Both directions use floor
 * division, so moments before 1970 work too.
 */
#include "framework/time/DateTime.h"

#include <cmath>

#include <fmt/format.h>

#include "framework/Exceptions.h"

namespace Quillon {

namespace {

constexpr std::int64_t kDayMs = 86400000;

// Rounds towards minus infinity, where plain division rounds towards zero. For -1 ms over a day, a
// / b is 0 and the correction makes it -1, the day before the epoch.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the previous year.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day within the March-based year. The fraction yields the days before each month: April has
    // index 1, and (153 + 2) / 5 = 31, the length of March.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year cycle has 146097 days, and 719468 days lie between 0000-03-01 and the epoch. For
    // 2000-03-01, era is 5 and doe is 0, giving 11017.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days so that the last day of a long year stays in it. Day 1460
    // is a 29 February: (1460 - 1) / 365 is 3, where plain division would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula: day 31 gives (155 + 2) / 153 = 1, which is April, and the next
    // line makes it the 1st.
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

} // namespace

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must come before the table lookup, which it keeps in bounds. FromParts relies on it as its
    // only month check.
    if (month < 1 || month > 12) throw ArgumentOutOfRangeException("month");
    // 2000 is a leap year, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeException("year");
    if (day < 1 || day > DaysInMonth(year, month)) throw ArgumentOutOfRangeException("day");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw ArgumentOutOfRangeException("time");
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // 01:02:03.004 adds (62 * 60 + 3) * 1000 + 4 = 3723004 to the day's start.
    return DateTime(days * kDayMs + ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond);
}

void DateTime::Civil(int& y, int& m, int& d) const {
    CivilFromDays(FloorDiv(ms_, kDayMs), y, m, d);
}
// Time since midnight, from 0 to 86399999 even before 1970: -1 ms gives 86399999, the last
// millisecond of 1969-12-31.
std::int64_t DateTime::DayMs() const {
    return ms_ - FloorDiv(ms_, kDayMs) * kDayMs;
}

int DateTime::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}
int DateTime::Hour() const {
    return static_cast<int>(DayMs() / 3600000);
}
int DateTime::Minute() const {
    return static_cast<int>(DayMs() / 60000 % 60);
}
int DateTime::Second() const {
    return static_cast<int>(DayMs() / 1000 % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(DayMs() % 1000);
}
// Sunday is 0. The remainder can be as low as -6, and adding 11 makes it positive while shifting
// the epoch to 4: day 0 gives 11 % 7 = 4, day -1 gives 10 % 7 = 3.
int DateTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    return static_cast<int>((FloorDiv(ms_, kDayMs) % 7 + 11) % 7);
}

DateTime DateTime::AddSeconds(double seconds) const {
    // Rounds to the nearest millisecond, so 1.2346 s adds 1235; negative values go back in time.
    return DateTime(ms_ + static_cast<std::int64_t>(std::llround(seconds * 1000.0)));
}

std::string DateTime::Format(std::string_view pattern) const {
    int y, m, d;
    Civil(y, m, d);
    std::string out;
    auto starts = [&](std::size_t i, std::string_view token) {
        // substr stops at the end of the pattern, so a token cut short there simply does not
        // match.
        return pattern.substr(i, token.size()) == token;
    };
    // Tokens are case-sensitive and tried in order at each position. "dddd" must be tested before
    // "dd", or a weekday would come out as the day number twice.
    for (std::size_t i = 0; i < pattern.size();) {
        if (starts(i, "yyyy")) {
            out += fmt::format("{:04}", y);
            i += 4;
        } else if (starts(i, "ffff")) {
            // Four fraction digits from a millisecond count: 7 ms becomes 70 and prints as "0070".
            out += fmt::format("{:04}", Millisecond() * 10);
            i += 4;
        } else if (starts(i, "dddd")) {
            out += kDayNames[DayOfWeek()];
            i += 4;
        } else if (starts(i, "MM")) {
            out += fmt::format("{:02}", m);
            i += 2;
        } else if (starts(i, "dd")) {
            out += fmt::format("{:02}", d);
            i += 2;
        } else if (starts(i, "HH")) {
            out += fmt::format("{:02}", Hour());
            i += 2;
        } else if (starts(i, "mm")) {
            out += fmt::format("{:02}", Minute());
            i += 2;
        } else if (starts(i, "ss")) {
            out += fmt::format("{:02}", Second());
            i += 2;
        } else {
            // Anything else is copied as it stands, including shorter runs such as "yy" or a
            // single "d".
            out += pattern[i++];
        }
    }
    return out;
}

} // namespace Quillon
