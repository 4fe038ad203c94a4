#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

#include "game/dev/DevCommands.h"
#include "game/dev/ScriptedPlayer.h"
#include "gameplay/Ball.h"
#include "gameplay/GameplayConstants.h"
#include "gameplay/Skittle.h"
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
    const char* prices[] = {"5",           "100",          "1500",          "20000",
                            "250000",      "3000000",      "104000000",     "1800000000",
                            "26800000000", "375000000000", "4100000000000", "45000000000000"};
    ASSERT_EQ(h.Map().AllLevels.size(), 12u);
    for (int n = 0; n < 12; ++n)
        EXPECT_EQ(h.Lane(n).lineCost(), BigInteger(prices[n])) << "lane " << n;
}

// The first harness lives in its own scope and is gone before the second opens under the same
// name; false makes the second start from what the first one stored.
TEST(PlayFeel, BuyingLane7MakesTheNextStartCreate11LanesAndProgressSurvives) {
    {
        GameTest::GameHarness h("restart");
        h.Seconds(0.5f);
        ProjectApp::DevCommands::AddLevels(40);
        ProjectApp::DevCommands::AddCoins(BigInteger("5000000000"));
        h.Lane(7).BuyLine();
        // The 7 coins also count as progress, which is why CurrentProgress is 7 after the restart
        // while the level stays at 40.
        h.parts.hud->AddCoins(7); // coins and progress
        h.Rt().GetApplication().RaisePause(true);
        h.Quit();
    }
    GameTest::GameHarness again("restart", false);
    EXPECT_EQ(again.Map().AllLevels.size(), 11u);
    EXPECT_EQ(again.Map().MaxOpenedLevel->Value(), 7);
    EXPECT_TRUE(again.Lane(7).Bought());
    // 5000000000 less the 1800000000 paid for lane 7, plus the 7 earned, leaves 3200000007.
    EXPECT_EQ(again.Game().Coins, BigInteger("5000000000") - BigInteger("1800000000") + 7);
    EXPECT_EQ(again.Game().CurrentProgress, 7);
    EXPECT_EQ(again.Game().Level(), 40);
    EXPECT_FALSE(ProjectApp::GameController::IsNewUser());
}

TEST(PlayFeel, AFullForceSwipeAtBaseSpeedKnocksTheWholeSet) {
    GameTest::GameHarness h("swipe-set", true,
                            [](Engine::KeyValueStore& store) { store.SetInt("Level_0_CountUpgrade", 10); });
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

// A person's hour (the scripted player), with its trajectory every five minutes.
TEST(PlayFeel, AnHourOfPlay) {
    GameTest::GameHarness h("hour");
    ProjectApp::ScriptedPlayer player;
    ProjectApp::GameController& game = h.Game();
    const float step = 0.25f;
    // A quarter of a second is exact in binary, so the loop runs exactly 14400 times. A line is
    // printed every 300 / 0.25 = 1200 ticks, which makes twelve lines from 0 to 3300 seconds.
    for (int tick = 0; tick * step < 3600; ++tick) {
        h.Seconds(step);
        player.Play();
        if (tick % static_cast<int>(300 / step) == 0)
            std::printf("[hour] %5.0f s  coins %-14s level %3d  lanes %d\n", tick * step,
                        Quillon::BigIntExtension::ToEString(game.Coins, 8).c_str(), game.Level() + 1,
                        player.LanesBought());
        std::fflush(stdout);
    }
    std::printf("[hour] end     coins %s  level %d  lanes %d  level-ups %d  upgrades %d\n",
                game.Coins.ToString().c_str(), game.Level() + 1, player.LanesBought(), player.levelUps,
                player.upgrades);
    // The bounds are wide on purpose of tuning: they catch play that stalls or runs away. They
    // test the zero-based level, while the printed level is one higher.
    EXPECT_GE(game.Level(), 8);
    EXPECT_LE(game.Level(), 40);
    EXPECT_GE(player.LanesBought(), 3);
    EXPECT_LE(player.LanesBought(), 9);
}

} // namespace
