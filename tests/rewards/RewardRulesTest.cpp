#include <gtest/gtest.h>

#include <random>

#include "config/redeemConditionVO.h"
#include "rewards/BalanceItem.h"
#include "rewards/CommonWindow.h"
#include "rewards/GpCardCtrl.h"
#include "rewards/RandomGenerator.h"
#include "rewards/RedeemRules.h"

namespace {

using ProjectApp::RedeemRules;

// The three lists run in parallel: entry i of the limits and versions belongs to country i, so
// they must have equal lengths. The fixed id 3 is the number seen in the counter names below.
ProjectApp::redeemConditionVO Row(std::vector<std::string> countries, std::vector<std::int32_t> limits,
                                  std::vector<std::string> versions) {
    ProjectApp::redeemConditionVO row;
    row.id = 3;
    row.redeemCountries = std::move(countries);
    row.dailyRedeemLimit = std::move(limits);
    row.redeemVers = std::move(versions);
    return row;
}

TEST(RewardRules, CardValuesStayInRangeAndAverageOut) {
    // A fixed seed makes the draws repeatable, so the tolerance on the average cannot fail by
    // chance from run to run.
    std::mt19937 random(7);
    const ProjectApp::RandomGenerator draw(0.1f, 0.25f, 0.15f);
    double sum = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const float v = draw.Next(random);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.25f);
        sum += v;
    }
    // The middle of the range is 0.175, so an even spread would miss this check; the draws have to
    // lean towards the low end to average 0.15.
    EXPECT_NEAR(sum / kDraws, 0.15, 0.003);
}

// The first three values are exact in binary, so they are true ties: 12.5 cents goes down to 12,
// 37.5 up to 38 and 62.5 down to 62.
TEST(RewardRules, CentsRoundHalvesToEven) {
    const struct {
        float dollars, cents;
    } cases[] = {{0.125f, 0.12f}, {0.375f, 0.38f},  {0.625f, 0.62f},
                 {0.135f, 0.14f}, {0.4449f, 0.44f}, {1.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ProjectApp::GpCardCtrl::RoundCents(c.dollars), c.cents) << c.dollars;
}

TEST(RewardRules, CardDayLimitFromItsRowOrTheDefault) {
    auto row = [](const char* key, nlohmann::json value) {
        ProjectApp::GpCardConstVO vo;
        vo.staticKey = key;
        vo.staticValue = std::move(value);
        return vo;
    };
    const std::vector<ProjectApp::GpCardConstVO> rows = {row("gpCard1DailyLimit", 12),
                                                         row("gpCard2DailyLimit", "20")};
    const struct {
        std::vector<ProjectApp::GpCardConstVO> rows;
        const char* table;
        int limit;
    } cases[] = {
        {rows, "gpCard1", 12},
        {rows, "gpCard2", 20},
        {{}, "gpCard2", 35},                                // no row: the default
        {{row("gpCard2DailyLimit", "many")}, "gpCard2", 0}, // no number counts as 0, as every constant
        {{row("gpCard1DailyLimit", 12)}, "gpCard2", 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(ProjectApp::GpCardCtrl::DailyLimitOf(c.rows, c.table), c.limit);
    }
}

// Parts compare as numbers, so 10 beats 9 in \"1.10\" against \"1.9\". Every part must reach its
// counterpart: \"1.2.0\" fails \"1.1.5\" because 0 is below 5. A different number of parts or a
// part that is no number also fails.
TEST(RewardRules, VersionPartsCompareOneByOne) {
    const struct {
        const char *app, *required;
        bool ok;
    } cases[] = {
        {"1.10", "1.9", true},
        {"1.9", "1.10", false},
        {"1.2", "1.2.0", false},
        {"1.2.0", "1.2", false},
        {"1.2.0", "1.1.5", false},
        {"1.2.3", "1.2.3", true},
        {"1.x", "1.0", false},
        // Part by part, as the server checks: a higher major does not make up for a lower minor.
        {"2.0.0", "0.1.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RedeemRules::VersionAtLeast(c.app, c.required), c.ok) << c.app << " vs " << c.required;
}

TEST(RewardRules, CountryPicksCounterAndLimit) {
    // US is entry 1, so its limit is 50 and its minimum version 1.5.
    const auto row = Row({"GB", "US", "all"}, {20, 50, 30}, {"0.1.0", "1.5", "0.1.0"});
    EXPECT_EQ(RedeemRules::CounterName(row, "US"), "redeem_limit_3_US");
    EXPECT_EQ(RedeemRules::DailyLimit(row, "US", "1.6"), 50);
    // Below the country's minimum version: nothing today.
    EXPECT_EQ(RedeemRules::DailyLimit(row, "US", "1.4"), 0);
    // Unlisted and unknown countries count as "all".
    EXPECT_EQ(RedeemRules::CounterName(row, "FR"), "redeem_limit_3_all");
    EXPECT_EQ(RedeemRules::CounterName(row, ""), "redeem_limit_3_all");
    EXPECT_EQ(RedeemRules::DailyLimit(row, "FR", "0.1.0"), 30);

    const auto usOnlyAll = Row({"GB", "all"}, {20, 30}, {"0.1.0", "0.1.0"});
    EXPECT_EQ(RedeemRules::CounterName(usOnlyAll, "US"), "redeem_limit_3_all");
    EXPECT_EQ(RedeemRules::DailyLimit(usOnlyAll, "US", "0.1.0"), 30);
    // Neither the country nor "all": not offered there.
    EXPECT_EQ(RedeemRules::DailyLimit(Row({"GB"}, {20}, {"0.1.0"}), "US", "9.9.9"), 0);
}

// An address is refused as not right when neither one is valid; with one valid, a difference is
// reported as a mismatch. The comparison is exact, so a change of case alone counts as different.
TEST(RewardRules, EmailsNeedBothFilledOneValidAndEqual) {
    const struct {
        const char *first, *second, *toast;
    } cases[] = {
        {"", "a@b.com", RedeemRules::EmailBlank},
        {"a@b.com", "", RedeemRules::EmailBlank},
        {"nobody", "nowhere", RedeemRules::EmailNotRight},
        {"a@b.com", "not-an-address", RedeemRules::EmailNotMatch},
        {"a@b.com", "A@b.com", RedeemRules::EmailNotMatch},
        {"first.last+pp@mail.example.co.uk", "first.last+pp@mail.example.co.uk", ""},
        {"Player_1@Example.COM", "Player_1@Example.COM", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RedeemRules::CheckEmails(c.first, c.second), c.toast) << c.first << " / " << c.second;
}

// The argument is seconds into the server's day and the result is what remains of 86400: 86370
// leaves 30 seconds. At exactly 0 the result wraps to 00:00:00 instead of showing 24 hours.
TEST(RewardRules, LimitCountdownRunsToServerMidnight) {
    EXPECT_EQ(ProjectApp::CommonWindow::Countdown(23 * 3600 + 59 * 60 + 30), "00:00:30");
    EXPECT_EQ(ProjectApp::CommonWindow::Countdown(0), "00:00:00");
    EXPECT_EQ(ProjectApp::CommonWindow::Countdown(1), "23:59:59");
    EXPECT_EQ(ProjectApp::CommonWindow::Countdown(12 * 3600), "12:00:00");
}

TEST(RewardRules, HistoryStatusTexts) {
    const std::pair<int, const char*> cases[] = {{0, "processing"}, {1, "succeed"},    {2, "pending"},
                                                 {-2, "failed"},    {-1, "violation"}, {7, ""}};
    for (const auto& [status, key] : cases)
        EXPECT_EQ(ProjectApp::BalanceItem::StatusKey(status), key) << status;
}

} // namespace
