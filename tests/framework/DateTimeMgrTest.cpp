/*
 * Checks DateTimeMgr against a wall clock that the tests set by hand, so the expected numbers are
 * exact. A test moves clock_, then reads mgr or the static helpers and compares the result. Server
 * time is the device clock shifted by a stored offset, while the helpers work from their arguments
 * or from that same clock.
 */
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "framework/Exceptions.h"
#include "framework/time/DateTimeMgr.h"

using namespace FrameworkTest;
using Quillon::DateTime;
using Quillon::DateTimeMgr;

namespace {

class DateTimeMgrTest : public FrameworkFixture {
protected:
    DateTimeMgr mgr;
};

TEST_F(DateTimeMgrTest, ServerTimeFollowsTheDeviceClockByOffset) {
    clock_.SetUnixMilliseconds(1'600'000);
    EXPECT_EQ(mgr.GetCurrTimestamp(), 1600);
    EXPECT_EQ(mgr.GetServerCurrTimestamp(), 1600); // no server time yet
    // The offset is device time minus server time: 1600 - 1000 = 600. After 5.7 more seconds the
    // device reads 1605, its fraction cut off, so the server time becomes 1605 - 600 = 1005.
    mgr.SetServerCurrTimestamp(1000);
    EXPECT_EQ(mgr.ServerTimeOffset, 600);
    EXPECT_EQ(mgr.ServerTickTimeStamp, 1000);
    clock_.AdvanceSeconds(5.7);
    EXPECT_EQ(mgr.GetServerCurrTimestamp(), 1005);
    // Both intervals are target minus now, on different clocks: 1100 - 1005 for the server and
    // 1700 - 1605 for the device, 95 either way.
    EXPECT_EQ(mgr.GetServerCurrTimeInterval(1100), 95);
    EXPECT_EQ(mgr.GetCurrTimeInterval(1700), 95);
    EXPECT_EQ(DateTimeMgr::TimestampToString(mgr.GetServerCurrTimestamp()), "1970/01/01 00:16:45");
}

TEST_F(DateTimeMgrTest, InteralDayRoundsUp) {
    clock_.SetUnixMilliseconds(1'700'000'000'000);
    const std::int64_t now = mgr.GetServerCurrTimestamp();
    struct Case {
        std::int64_t ahead;
        int days;
    };
    // The distance is counted in days of 86400 seconds and rounded up: one second ahead is already
    // 1 day, exactly 86400 is still 1, and 86401 is 2. A whole day in the past gives -1.
    for (const Case c : {Case{1, 1}, Case{0, 0}, Case{86400, 1}, Case{86401, 2}, Case{-86400, -1}}) {
        SCOPED_TRACE(c.ahead);
        EXPECT_EQ(mgr.GetInteralDay(now + c.ahead), c.days);
    }
}

TEST_F(DateTimeMgrTest, IntervalTexts) {
    struct Case {
        std::int64_t interval;
        const char* hmsEn;
        const char* hmsCn;
        const char* msEn;
        const char* msCn;
    };
    // The Cn texts use full-width colons. The leading unit is padded to two digits but does not
    // wrap: 360059 seconds are 100 hours, or 6000 minutes, and 59 seconds.
    const Case cases[] = {
        {3725, "01:02:05", "01：02：05", "62:05", "62：05"},
        {0, "00:00:00", "00：00：00", "00:00", "00：00"},
        {360000 + 59, "100:00:59", "100：00：59", "6000:59", "6000：59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        EXPECT_EQ(DateTimeMgr::GetIntervalHMSTextEn(c.interval), c.hmsEn);
        EXPECT_EQ(DateTimeMgr::GetIntervalHMSTextCn(c.interval), c.hmsCn);
        EXPECT_EQ(DateTimeMgr::GetIntervalMSTextEn(c.interval), c.msEn);
        EXPECT_EQ(DateTimeMgr::GetIntervalMSTextCn(c.interval), c.msCn);
    }
}

TEST_F(DateTimeMgrTest, DateFormatsAndHelpers) {
    const DateTime d = DateTime::FromParts(2024, 2, 9, 7, 5, 3, 120);
    EXPECT_EQ(DateTimeMgr::DateTimeToString(d), "2024/02/09 07:05:03");
    EXPECT_EQ(DateTimeMgr::DateTimeToSimpleString(d), "2024/02/09");
    EXPECT_EQ(DateTimeMgr::DateTimeToMMdd(d), "02/09");
    EXPECT_EQ(DateTimeMgr::DateTimeToYYYYMMDD(d), "20240209");
    // The last group of the time counts ten-thousandths of a second, so 120 ms appear as 1200.
    EXPECT_EQ(DateTimeMgr::DateTimeToDetailString(d), "2024/02/09 07:05:03:1200 Friday");
    EXPECT_EQ(DateTimeMgr::LastDayOfMonth(d), DateTime::FromParts(2024, 2, 29, 7, 5, 3, 120));
    EXPECT_EQ(DateTimeMgr::FirstDayOfMonth(d), DateTime::FromParts(2024, 2, 1, 7, 5, 3, 120));
    EXPECT_EQ(DateTimeMgr::GetDateTimeBy_yyyyMMddStr("20231231"), DateTime::FromParts(2023, 12, 31));
    // Months are counted from year and month alone, whatever the days: 12 * (2024 - 2023) + (2 -
    // 11) = 3. A second date in an earlier month gives a negative count.
    EXPECT_EQ(DateTimeMgr::GetMonthDuration("20231115", "20240203"), 3);
    EXPECT_EQ(
        DateTimeMgr::GetMonthDuration(DateTime::FromParts(2024, 3, 1), DateTime::FromParts(2023, 3, 31)),
        -12);
    EXPECT_THROW(DateTimeMgr::GetDayByDateStr("2024021"), Quillon::FormatException);
    EXPECT_THROW(DateTimeMgr::GetYearByDateStr("20x40209"), Quillon::FormatException);

    EXPECT_EQ(DateTimeMgr::GetTimeStamp(DateTimeMgr::GetDateTime(1234)), 1234.0);
    EXPECT_EQ(DateTimeMgr::GetTimeStampInMilliSecond(DateTimeMgr::GetDateTime(2)), 2000.0);
    EXPECT_FLOAT_EQ(DateTimeMgr::Millisecond2Second(1500), 1.5f);
    std::int64_t h, m, s;
    DateTimeMgr::GetIntervalHMS(3725, h, m, s);
    EXPECT_EQ((std::vector<std::int64_t>{h, m, s}), (std::vector<std::int64_t>{1, 2, 5}));
}

TEST_F(DateTimeMgrTest, TimeZoneIsTheHourPartOfTheOffset) {
    struct Case {
        int offsetSeconds;
        int zone;
    };
    // The part of an hour is dropped toward zero: 19800 / 3600 gives 5 and -12600 / 3600 gives -3,
    // where rounding down would give -4.
    for (const Case c :
         {Case{8 * 3600, 8}, Case{-5 * 3600, -5}, Case{5 * 3600 + 1800, 5}, Case{-(3 * 3600 + 1800), -3}}) {
        SCOPED_TRACE(c.offsetSeconds);
        clock_.SetUtcOffsetSeconds(c.offsetSeconds);
        EXPECT_EQ(DateTimeMgr::GetCurrTimeZone(), c.zone);
    }
    clock_.SetUtcOffsetSeconds(0);
}

TEST_F(DateTimeMgrTest, NowPartsReadTheLocalWallClock) {
    // The clock is set in UTC and the offset adds an hour, so 23:59:58.250 on 30 June reads as
    // 00:59:58.250 on 1 July. The identifier text joins minute, second and millisecond.
    clock_.SetUnixMilliseconds(DateTime::FromParts(2025, 6, 30, 23, 59, 58, 250).Milliseconds());
    clock_.SetUtcOffsetSeconds(3600);
    EXPECT_EQ(DateTimeMgr::GetNowYear(), 2025);
    EXPECT_EQ(DateTimeMgr::GetNowMonth(), 7);
    EXPECT_EQ(DateTimeMgr::GetNowDay(), 1);
    EXPECT_EQ(DateTimeMgr::GetNowHour(), 0);
    EXPECT_EQ(DateTimeMgr::GetNowMinute(), 59);
    EXPECT_EQ(DateTimeMgr::GetNowSecond(), 58);
    EXPECT_EQ(DateTimeMgr::GetNowMillisecond(), 250);
    EXPECT_EQ(DateTimeMgr::GetMSMTimeUID(), "5958250");
    clock_.SetUtcOffsetSeconds(0);
}

} // namespace
