#pragma once
// The application's clock: device time stamps from the engine's wall clock, the server's time
// as an offset from it, and the date texts and arithmetic other modules share.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/module/BaseMgr.h"
#include "framework/time/DateTime.h"

namespace Quillon {

class DateTimeMgr : public BaseMgr<DateTimeMgr> {
public:
    static constexpr const char* TypeName = "DateTimeMgr";

    // The Unix epoch on the device's wall clock, fixed at first use.
    static const DateTime& StartTimestampDT();

    std::int32_t ServerTimeOffset = 0;
    std::int64_t ServerTickTimeStamp = 0;

    std::int64_t GetCurrTimestamp() const;
    std::string GetCurrTimestampInfo() const;
    void SetServerCurrTimestamp(std::int64_t serverCurrTimeStamp);
    std::int64_t GetServerCurrTimestamp() const;
    DateTime GetServerCurrDateTime() const;
    static DateTime GetDateTime(std::int64_t timeStamp);
    static double GetTimeStamp(const DateTime& date);
    static double GetTimeStampInMilliSecond(const DateTime& date);
    std::int64_t GetCurrTimeInterval(std::int64_t timeStamp) const;
    std::int64_t GetServerCurrTimeInterval(std::int64_t timeStamp) const;
    // Whole days from the server's now to `time`, rounded up.
    int GetInteralDay(std::int64_t time) const;
    static float Millisecond2Second(std::int64_t ms);

    static DateTime GetCurrDateTime();
    static int GetCurrTimeZone();
    static int GetNowYear();
    static int GetNowMonth();
    static int GetNowDay();
    static int GetNowHour();
    static int GetNowMinute();
    static int GetNowSecond();
    static int GetNowMillisecond();

    static void GetIntervalHMS(std::int64_t interval, std::int64_t& h, std::int64_t& m, std::int64_t& s);
    static void GetIntervalMS(std::int64_t interval, std::int64_t& m, std::int64_t& s);
    static std::string GetIntervalHMSTextEn(std::int64_t interval);
    static std::string GetIntervalHMSTextCn(std::int64_t interval);
    static std::string GetIntervalMSTextEn(std::int64_t interval);
    static std::string GetIntervalMSTextCn(std::int64_t interval);

    static std::string TimestampToString(std::int64_t ts);
    static std::string GetIntervalDateSimpleString(std::int64_t ts);
    static std::string DateTimeToSimpleString(const DateTime& d);
    static std::string DateTimeToMMdd(const DateTime& d);
    static std::string DateTimeToYYYYMMDD(const DateTime& d);
    static std::string DateTimeToString(const DateTime& d);
    static std::string DateTimeToDetailString(const DateTime& d);

    // "yyyyMMdd" texts; shorter or non-numeric texts raise FormatException.
    static int GetYearByDateStr(std::string_view s);
    static int GetMonthByDateStr(std::string_view s);
    static int GetDayByDateStr(std::string_view s);
    static DateTime GetDateTimeBy_yyyyMMddStr(std::string_view s);
    static int GetMonthDuration(std::string_view oldDate, std::string_view newDate);
    static int GetMonthDuration(const DateTime& oldDate, const DateTime& newDate);
    static DateTime FirstDayOfMonth(const DateTime& d);
    static DateTime LastDayOfMonth(const DateTime& d);
    static std::string GetMSMTimeUID();
};

} // namespace Quillon
