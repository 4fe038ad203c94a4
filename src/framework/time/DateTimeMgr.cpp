/*
 * Turns the engine clock's UTC milliseconds and zone offset into wall-clock DateTime values, and
 * converts those to and from second stamps counted from the epoch on the same wall clock. The
 * current time and the epoch both include the offset, so it cancels out when one is subtracted
 * from the other, as long as it is the same in both. Server time is a single stored difference
 * from device time: SetServerCurrTimestamp sets it, later reads subtract it, and while it is zero
 * both times agree. The remaining methods split second counts into clock fields, format dates and
 * read yyyyMMdd texts.
 */
#include "framework/time/DateTimeMgr.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Clock.h"
#include "framework/Exceptions.h"

namespace Quillon {

namespace {

// Shifts UTC by the zone offset: at UTC+1 the offset is 3600 s, so 3,600,000 ms are added.
DateTime LocalNow() {
    const Engine::IClock& clock = Engine::Clock::Current();
    return DateTime::FromMilliseconds(clock.UnixMilliseconds() +
                                      std::int64_t(clock.UtcOffsetSeconds()) * 1000);
}

// Reads exactly `count` decimal digits from position `from`, so signs and spaces throw too. For
// "20240315", from 4 and count 2 give 3. Whatever follows the range is not looked at.
int Digits(std::string_view s, std::size_t from, std::size_t count) {
    if (s.size() < from + count) throw FormatException();
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9') throw FormatException();
        value = value * 10 + (s[i] - '0');
    }
    return value;
}

} // namespace

// At UTC+2 this is 1970-01-01 02:00:00, so a wall-clock time minus this value gives seconds since
// the UTC epoch.
const DateTime& DateTimeMgr::StartTimestampDT() {
    // The clock reports only today's zone offset, which therefore stands for the 1970 one.
    static const DateTime epoch =
        DateTime::FromMilliseconds(std::int64_t(Engine::Clock::Current().UtcOffsetSeconds()) * 1000);
    return epoch;
}

// The cast drops the fraction: 1700000000.9 becomes 1700000000.
std::int64_t DateTimeMgr::GetCurrTimestamp() const {
    return static_cast<std::int64_t>(LocalNow().SecondsSince(StartTimestampDT()));
}

std::string DateTimeMgr::GetCurrTimestampInfo() const {
    return std::to_string(GetCurrTimestamp());
}

// The offset is device minus server. With the device at 1000 and the server at 970 it is 30, so
// when the device reaches 1010 the server time reads 980.
void DateTimeMgr::SetServerCurrTimestamp(std::int64_t serverCurrTimeStamp) {
    ServerTickTimeStamp = serverCurrTimeStamp;
    ServerTimeOffset = static_cast<std::int32_t>(GetCurrTimestamp() - serverCurrTimeStamp);
}

std::int64_t DateTimeMgr::GetServerCurrTimestamp() const {
    return GetCurrTimestamp() - ServerTimeOffset;
}
DateTime DateTimeMgr::GetServerCurrDateTime() const {
    return GetDateTime(GetServerCurrTimestamp());
}
// The inverse of GetTimeStamp for whole seconds, as both work from the same fixed epoch.
DateTime DateTimeMgr::GetDateTime(std::int64_t timeStamp) {
    return StartTimestampDT().AddMilliseconds(timeStamp * 1000);
}
double DateTimeMgr::GetTimeStamp(const DateTime& date) {
    return date.SecondsSince(StartTimestampDT());
}
double DateTimeMgr::GetTimeStampInMilliSecond(const DateTime& date) {
    return GetTimeStamp(date) * 1000.0;
}
std::int64_t DateTimeMgr::GetCurrTimeInterval(std::int64_t timeStamp) const {
    return timeStamp - GetCurrTimestamp();
}
// Positive while the stamp lies ahead of the server's now, negative once it has passed.
std::int64_t DateTimeMgr::GetServerCurrTimeInterval(std::int64_t timeStamp) const {
    return timeStamp - GetServerCurrTimestamp();
}

// One second ahead gives 1, exactly 86400 gives 1 and 86401 gives 2. A stamp less than a day in
// the past gives 0.
int DateTimeMgr::GetInteralDay(std::int64_t time) const {
    return static_cast<int>(std::ceil(double(time - GetServerCurrTimestamp()) / 86400.0));
}

float DateTimeMgr::Millisecond2Second(std::int64_t ms) {
    return ms == 0 ? 0.0f : float(ms) / 1000.0f;
}

DateTime DateTimeMgr::GetCurrDateTime() {
    return LocalNow();
}
// Only the hour part of the offset: UTC+5:30 is 5, UTC-3:30 is -3.
int DateTimeMgr::GetCurrTimeZone() {
    return Engine::Clock::Current().UtcOffsetSeconds() / 3600;
}
int DateTimeMgr::GetNowYear() {
    return LocalNow().Year();
}
int DateTimeMgr::GetNowMonth() {
    return LocalNow().Month();
}
int DateTimeMgr::GetNowDay() {
    return LocalNow().Day();
}
int DateTimeMgr::GetNowHour() {
    return LocalNow().Hour();
}
int DateTimeMgr::GetNowMinute() {
    return LocalNow().Minute();
}
int DateTimeMgr::GetNowSecond() {
    return LocalNow().Second();
}
int DateTimeMgr::GetNowMillisecond() {
    return LocalNow().Millisecond();
}

// Splits 3725 into 1, 2 and 5. Hours do not wrap at 24, so 90000 gives 25 hours. Division
// truncates toward zero, so a negative interval gives parts that are negative or zero.
void DateTimeMgr::GetIntervalHMS(std::int64_t interval, std::int64_t& h, std::int64_t& m, std::int64_t& s) {
    h = interval / 3600;
    m = interval / 60 % 60;
    s = interval % 60;
}

// Minutes take up the hours as well: 3725 gives 62 and 5.
void DateTimeMgr::GetIntervalMS(std::int64_t interval, std::int64_t& m, std::int64_t& s) {
    m = interval / 60;
    s = interval % 60;
}

std::string DateTimeMgr::GetIntervalHMSTextEn(std::int64_t interval) {
    std::int64_t h, m, s;
    GetIntervalHMS(interval, h, m, s);
    // The width of 2 is a minimum, so 100 hours prints as "100:00:00".
    return fmt::format("{0:02}:{1:02}:{2:02}", h, m, s);
}

std::string DateTimeMgr::GetIntervalHMSTextCn(std::int64_t interval) {
    std::int64_t h, m, s;
    GetIntervalHMS(interval, h, m, s);
    // Same fields as the En text, but separated by full-width colons.
    return fmt::format("{0:02}：{1:02}：{2:02}", h, m, s);
}

std::string DateTimeMgr::GetIntervalMSTextEn(std::int64_t interval) {
    std::int64_t m, s;
    GetIntervalMS(interval, m, s);
    return fmt::format("{0:02}:{1:02}", m, s);
}

std::string DateTimeMgr::GetIntervalMSTextCn(std::int64_t interval) {
    std::int64_t m, s;
    GetIntervalMS(interval, m, s);
    return fmt::format("{0:02}：{1:02}", m, s);
}

std::string DateTimeMgr::TimestampToString(std::int64_t ts) {
    return DateTimeToString(GetDateTime(ts));
}
std::string DateTimeMgr::GetIntervalDateSimpleString(std::int64_t ts) {
    return DateTimeToSimpleString(GetDateTime(ts));
}
std::string DateTimeMgr::DateTimeToSimpleString(const DateTime& d) {
    return d.Format("yyyy/MM/dd");
}
std::string DateTimeMgr::DateTimeToMMdd(const DateTime& d) {
    return d.Format("MM/dd");
}
std::string DateTimeMgr::DateTimeToYYYYMMDD(const DateTime& d) {
    return d.Format("yyyyMMdd");
}
std::string DateTimeMgr::DateTimeToString(const DateTime& d) {
    return d.Format("yyyy/MM/dd HH:mm:ss");
}
std::string DateTimeMgr::DateTimeToDetailString(const DateTime& d) {
    return d.Format("yyyy/MM/dd HH:mm:ss:ffff dddd");
}

// The three readers use fixed positions: year 0-3, month 4-5, day 6-7. Each checks only its own
// range, so "202403" is long enough for the year and month but throws for the day.
int DateTimeMgr::GetYearByDateStr(std::string_view s) {
    return Digits(s, 0, 4);
}
int DateTimeMgr::GetMonthByDateStr(std::string_view s) {
    return Digits(s, 4, 2);
}
int DateTimeMgr::GetDayByDateStr(std::string_view s) {
    return Digits(s, 6, 2);
}

// "20240231" passes the digit checks; it is FromParts that rejects it as an impossible date.
DateTime DateTimeMgr::GetDateTimeBy_yyyyMMddStr(std::string_view s) {
    return DateTime::FromParts(GetYearByDateStr(s), GetMonthByDateStr(s), GetDayByDateStr(s));
}

// Days play no part: from "20231130" to "20240115" is 12 + (1 - 11) = 2 months. The result is
// negative when newDate lies in an earlier month.
int DateTimeMgr::GetMonthDuration(std::string_view oldDate, std::string_view newDate) {
    return (GetYearByDateStr(newDate) - GetYearByDateStr(oldDate)) * 12 +
           (GetMonthByDateStr(newDate) - GetMonthByDateStr(oldDate));
}

int DateTimeMgr::GetMonthDuration(const DateTime& oldDate, const DateTime& newDate) {
    return (newDate.Year() - oldDate.Year()) * 12 + (newDate.Month() - oldDate.Month());
}

// On the 15th this adds 1 - 15 = -14 days. The time of day is kept, so the result is not midnight
// unless `d` was.
DateTime DateTimeMgr::FirstDayOfMonth(const DateTime& d) {
    return d.AddDays(1 - d.Day());
}

// For 10 February 2024 this adds 29 - 10 = 19 days; the time of day is kept here too.
DateTime DateTimeMgr::LastDayOfMonth(const DateTime& d) {
    return d.AddDays(DateTime::DaysInMonth(d.Year(), d.Month()) - d.Day());
}

std::string DateTimeMgr::GetMSMTimeUID() {
    // A single clock reading serves all three fields, so they belong to the same instant.
    const DateTime now = LocalNow();
    return fmt::format("{}{}{}", now.Minute(), now.Second(), now.Millisecond());
}

} // namespace Quillon
