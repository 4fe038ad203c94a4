#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "game/dev/DevCommands.h"
#include "gameplay/Ball.h"
#include "gameplay/Skittle.h"
#include "gameplay/StorageConstants.h"
#include "numbers/BigIntExtension.h"
#include "support/GameHarness.h"
#include "ui/Interface.h"

namespace {

using Quillon::BigInteger;
using Storage::BallState;
using Storage::UpgradeType;

TEST(PlayFeel, AFreshInstall) {
    GameTest::GameHarness h("fresh");
    h.Seconds(0.5f);
    ProjectApp::GameController& game = h.Game();
    ASSERT_EQ(h.Map().AllLevels.size(), 10u);
    EXPECT_TRUE(h.Lane(0).Bought());
    for (int n = 1; n < 10; ++n)
        EXPECT_FALSE(h.Lane(n).Bought()) << n;
    EXPECT_EQ(game.Coins, 0);
    EXPECT_EQ(game.Level(), 0);
    EXPECT_EQ(game.NeedProgress(), 5);
    EXPECT_EQ(game.GetUpgradeCost(UpgradeType::Speed, h.Lane(0)), 5);
    EXPECT_EQ(game.GetUpgradeCost(UpgradeType::Reward, h.Lane(0)), 8);
    EXPECT_EQ(game.GetUpgradeCost(UpgradeType::Count, h.Lane(0)), 4);
    EXPECT_EQ(game.GetUpgradeCost(UpgradeType::Speed, h.Lane(1)), 100);
    EXPECT_EQ(game.GetUpgradeCost(UpgradeType::Reward, h.Lane(1)), 160);
    EXPECT_EQ(game.GetUpgradeCost(UpgradeType::Count, h.Lane(1)), 160);
    ProjectApp::DevCommands::AddLevels(100);
    ProjectApp::DevCommands::AddCoins(BigInteger("1000000000000000"));
    h.Lane(7).BuyLine();
    h.Lane(8).BuyLine(); // two purchases: lanes 10 and 11 exist now
    const char* prices[] = {"5",          "100",         "1500",          "20000",          "250000",
                            "3000000",    "104000000",   "1800000000",    "26800000000",    "375000000000",
                            "4100000000000", "45000000000000"};
    ASSERT_EQ(h.Map().AllLevels.size(), 12u);
    for (int n = 0; n < 12; ++n)
        EXPECT_EQ(h.Lane(n).lineCost(), BigInteger(prices[n])) << "lane " << n;
}

TEST(PlayFeel, BuyingLane7MakesTheNextStartCreate11LanesAndProgressSurvives) {
    {
        GameTest::GameHarness h("restart");
        h.Seconds(0.5f);
        ProjectApp::DevCommands::AddLevels(40);
        ProjectApp::DevCommands::AddCoins(BigInteger("5000000000"));
        h.Lane(7).BuyLine();
        h.parts.hud->AddCoins(7); // coins and progress
        h.Rt().GetApplication().RaisePause(true);
        h.Quit();
    }
    GameTest::GameHarness again("restart", false);
    EXPECT_EQ(again.Map().AllLevels.size(), 11u);
    EXPECT_EQ(again.Map().MaxOpenedLevel->Value(), 7);
    EXPECT_TRUE(again.Lane(7).Bought());
    EXPECT_EQ(again.Game().Coins, BigInteger("5000000000") - BigInteger("1800000000") + 7);
    EXPECT_EQ(again.Game().CurrentProgress, 7);
    EXPECT_EQ(again.Game().Level(), 40);
    EXPECT_FALSE(ProjectApp::GameController::IsNewUser());
}

TEST(PlayFeel, AFullForceSwipeAtBaseSpeedKnocksTheWholeSet) {
    GameTest::GameHarness h("swipe-set", true, [](Engine::KeyValueStore& store) {
        store.SetInt("Level_0_CountUpgrade", 10);
    });
    h.Seconds(2);
    ProjectApp::Level& lane = h.Lane(0);
    ASSERT_EQ(lane.SkittlesNormalPoint->ChildCount(), 10);
    ProjectApp::Ball* ball = lane.MyBall.get();
    ASSERT_EQ(ball->myState, BallState::AtPoint);
    lane.ThrowBall(3.0f);
    float rightmost = -100;
    for (int i = 0; i < 180 && ball->myState != BallState::Dead; ++i) {
        h.Seconds(1.0f / 60);
        rightmost = std::max(rightmost, ball->GetTransform().Position().x);
    }
    EXPECT_EQ(ball->myState, BallState::Dead);
    EXPECT_GT(rightmost, 5.4f + 1.0f) << "the ball left the screen on the right";
    EXPECT_EQ(h.Game().Coins, 10) << "every skittle of the set pays";
    ASSERT_NE(lane.MyBall.get(), nullptr);
    EXPECT_NE(lane.MyBall.get(), ball);
    h.Seconds(1.5f);
    int standing = 0;
    for (int i = 0; i < lane.SkittlesNormalPoint->ChildCount(); ++i)
        if (auto* s = lane.SkittlesNormalPoint->GetChild(i).Object().GetComponent<ProjectApp::Skittle>())
            standing += s->GameObject().ActiveSelf() && !s->myBehaviorStarted;
    EXPECT_EQ(standing, 10) << "a fresh set stands";
}

// A person's hour: swipes whenever a ball waits, buys the cheapest upgrade it can afford, buys
// every lane it may, collects every level-up. Prints the trajectory.
TEST(PlayFeel, AnHourOfPlay) {
    GameTest::GameHarness h("hour");
    ProjectApp::GameController& game = h.Game();
    ProjectApp::MapController& map = h.Map();
    const float step = 0.25f;
    int bought = 1;
    const float hour = std::getenv("PINVALE_HOUR") ? std::stof(std::getenv("PINVALE_HOUR")) : 3600.0f;
    for (int tick = 0; tick * step < hour; ++tick) {
        h.Seconds(step);
        for (ProjectApp::Level* lane : map.AllLevels) {
            ProjectApp::Ball* ball = lane->MyBall.get();
            if (lane->Bought() && ball && ball->myState == BallState::AtPoint && !lane->ballThrowStarting)
                lane->ThrowBall(Storage::Constants::MaxThrowForce);
        }
        while (ProjectApp::DevCommands::LevelUp()) {
        }
        for (ProjectApp::Level* lane : map.AllLevels)
            if (!lane->Bought() && game.Level() >= lane->LevelForOpen() && game.Coins >= lane->lineCost()) {
                lane->BuyLine();
                ++bought;
                break;
            }
        while (true) {
            ProjectApp::Level* best = nullptr;
            UpgradeType bestType = UpgradeType::Speed;
            BigInteger bestCost;
            for (ProjectApp::Level* lane : map.AllLevels) {
                if (!lane->Bought()) continue;
                const std::pair<UpgradeType, bool> types[] = {{UpgradeType::Speed, lane->SpeedUpgrade->Value() < 200},
                                                              {UpgradeType::Reward, lane->RewardUpgrade->Value() < 199},
                                                              {UpgradeType::Count, lane->CountUpgrade->Value() < 10}};
                for (auto [type, open] : types) {
                    if (!open) continue;
                    BigInteger cost = game.GetUpgradeCost(type, *lane);
                    if (!best || cost < bestCost) {
                        best = lane;
                        bestType = type;
                        bestCost = cost;
                    }
                }
            }
            if (!best || game.Coins < bestCost) break;
            best->UpgradeLevel(bestType);
        }
        if (tick % static_cast<int>(300 / step) == 0)
            std::fprintf(stderr, "[hour] %5.0f s  coins %-14s level %3d  lanes %d\n", tick * step,
                        Quillon::BigIntExtension::ToEString(game.Coins, 8).c_str(), game.Level() + 1, bought);
    }
    std::fprintf(stderr, "[hour] end     coins %s level %d lanes %d\n", game.Coins.ToString().c_str(), game.Level() + 1, bought);
    EXPECT_GE(game.Level(), 8);
    EXPECT_LE(game.Level(), 40);
    EXPECT_GE(bought, 3);
    EXPECT_LE(bought, 9);
}

} // namespace
