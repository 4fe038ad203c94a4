#include <gtest/gtest.h>

#include <string>

#include "gameplay/GameController.h"
#include "gameplay/Level.h"
#include "gameplay/PhysicsLayers.h"
#include "ui/Interface.h"

namespace {

using ProjectApp::GameController;
using Quillon::BigInteger;

struct NeedRow {
    int level;
    const char* need;
};

// Every row of the table, in single precision; the big-number rows against an independent
// computation of the same single-precision steps.
TEST(Progression, NeedProgressByLevel) {
    // Rows 5 to 13 fit 5 × (level + 1) ^ GetGlobalX(level): level 6 gives 5 × 7^3 = 1715 and level
    // 7 gives 5 × 8^4 = 20480. The need does not always grow, as level 29 asks for less than level
    // 28. The long values carry single-precision rounding, so an exact computation would not match
    // them.
    const NeedRow rows[] = {{0, "5"},
                            {1, "15"},
                            {2, "45"},
                            {3, "135"},
                            {4, "405"},
                            {5, "1080"},
                            {6, "1715"},
                            {7, "20480"},
                            {8, "32805"},
                            {9, "50000"},
                            {10, "73205"},
                            {11, "103680"},
                            {12, "142805"},
                            {13, "192080"},
                            {14, "364952"},
                            {20, "17169488"},
                            {28, "2915990272"},
                            {29, "1719819648"},
                            {34, "16094102528"},
                            {35, "30205411328"},
                            {40, "92622946304"},
                            {59, "6545262772224"},
                            {60, "13189851906048"},
                            {80, "42301598466048"},
                            {99, "127987559170048"},
                            {100, "155540717568000"},
                            {500, "2247606926231282594611200"},
                            {799, "82826068518334692316908041011200"},
                            {800, "87795642542038609600000000000000"},
                            {1000, "10107440248587446837500000000000000000"},
                            {1581, "5097242905785980500250000000000000000000000000000000"}};
    for (const NeedRow& row : rows)
        EXPECT_EQ(GameController::NeedProgressOf(row.level), BigInteger(row.need)) << "level " << row.level;
    // Both stand for 5 × 59^7. The big-number version is exact, the other is rounded to single
    // precision and comes out 18655 lower.
    EXPECT_EQ(GameController::GetCustomNeedProgress(59, 7), 12443257405440);
    EXPECT_EQ(GameController::GetCustomNeedProgressBigInt(59, 7), BigInteger("12443257424095"));
}

TEST(Progression, NeedProgressStaysFiniteAndGrowsPastTheSinglePrecisionRange) {
    // Level 1581 is the last row of the table above; the need must not drop or stall on stepping
    // past it.
    const BigInteger last = GameController::NeedProgressOf(1581);
    const BigInteger next = GameController::NeedProgressOf(1582);
    EXPECT_GT(next, last);
    EXPECT_GT(GameController::NeedProgressOf(3000), next);
}

TEST(Progression, BalanceMultByLevel) {
    // The pairs are the edges of each band: 3 up to level 6, 4 up to 13, 6 up to 18 and 7 from 19
    // on.
    const std::pair<int, int> rows[] = {{0, 3}, {6, 3}, {7, 4}, {13, 4}, {14, 6}, {18, 6}, {19, 7}, {500, 7}};
    for (auto [level, mult] : rows)
        EXPECT_EQ(GameController::GetGlobalX(level), mult) << "level " << level;
}

TEST(Progression, UpgradeCosts) {
    struct Row {
        int lane, speed, reward, count;
        const char *speedCost, *rewardCost, *countCost;
    };
    const Row rows[] = {
        {0, 100, 100, 1, "5", "8", "4"},
        {1, 100, 100, 1, "100", "160", "160"},
        {0, 199, 198, 9, "500", "792", "324"},
        {6, 100, 100, 1, "104000000", "168000000", "588000000"},
        {9, 150, 120, 5, "19125000000000", "12600000000000", "75000000000000"},
    };
    for (const Row& r : rows) {
        const BigInteger reward = BigInteger::Pow(10, r.lane);
        EXPECT_EQ(GameController::GetSpeedUpgradeCost(r.lane, reward, r.speed), BigInteger(r.speedCost))
            << r.lane;
        EXPECT_EQ(GameController::GetRewardUpgradeCost(r.lane, reward, r.reward), BigInteger(r.rewardCost))
            << r.lane;
        EXPECT_EQ(GameController::GetCountUpgradeCost(r.lane, reward, r.count), BigInteger(r.countCost))
            << r.lane;
    }
}

TEST(Progression, LanePricesAndUnlockLevels) {
    const char* prices[] = {"5",           "100",          "1500",          "20000",
                            "250000",      "3000000",      "104000000",     "1800000000",
                            "26800000000", "375000000000", "4100000000000", "45000000000000"};
    for (int lane = 0; lane < 12; ++lane)
        EXPECT_EQ(GameController::GetSpeedUpgradeCost(lane, BigInteger::Pow(10, lane), 100),
                  BigInteger(prices[lane]))
            << "lane " << lane;
    const int unlock[] = {0, 4, 9, 14, 19, 24, 29, 37, 45, 53, 81, 91, 101, 111, 121, 131};
    for (int lane = 0; lane < 16; ++lane)
        EXPECT_EQ(ProjectApp::Level::LevelForOpenOf(lane), unlock[lane]) << "lane " << lane;
}

TEST(Progression, LevelUpBonus) {
    // In the first four rows the bonus is the level's own need divided by level + 1: 1715 / 7 =
    // 245 at level 6. From level 14 it is half the need of the level before, 192080 / 2 = 96040,
    // and from level 25 a third.
    const std::pair<int, BigInteger> rows[] = {{0, 5},
                                               {6, 245},
                                               {7, 2560},
                                               {13, 13720},
                                               {14, GameController::NeedProgressOf(13) / 2},
                                               {24, GameController::NeedProgressOf(23) / 2},
                                               {25, GameController::NeedProgressOf(24) / 3}};
    for (const auto& [level, bonus] : rows)
        EXPECT_EQ(ProjectApp::Interface::LevelUpBonusOf(level), bonus) << "level " << level;
}

TEST(Progression, HitSkittlesLeaveTheirRowsLayers) {
    using namespace ProjectApp::PhysicsLayers;
    const std::pair<int, int> rows[] = {{9, 16},  {10, 15}, {11, 15}, {12, 17},
                                        {13, 18}, {8, 15},  {14, 15}, {0, 15}};
    for (auto [before, after] : rows)
        EXPECT_EQ(AfterHit(before), after) << before;
}

} // namespace
