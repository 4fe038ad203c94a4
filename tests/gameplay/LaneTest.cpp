/*
 * Checks a bowling lane through a running game: how balls are thrown, how skittle sets are reused,
 * what a lane earns on and off the screen, and what its upgrades and purchase cost. Each test
 * starts its own harness under its own name, some with saved values written first so that the lane
 * begins at a chosen upgrade step. Time moves only when the test asks the harness for seconds, so
 * the waits decide which state a lane is in when it is read. Input goes straight to the lane's
 * methods or to the pointer handlers of its components, and the results are read back from the
 * ball, the labels, the coins and the analytics log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "gameplay/Ball.h"
#include "gameplay/HumanSkilletHelper.h"
#include "gameplay/LevelsScroller.h"
#include "gameplay/Skittle.h"
#include "gameplay/SkittleSet.h"
#include "platform/AnalyticsLog.h"
#include "support/GameHarness.h"
#include "ui/UpgradeButton.h"

namespace {

using Storage::BallState;
using Storage::UpgradeType;

// A fresh lane stands at speed step 100, where the ball must stay in the hand until something
// calls ThrowBall. The same call means different things over a ball's life: it starts the throw,
// is ignored while the throw is under way, and adds speed once the ball rolls.
TEST(Lane, ThrowCycleAtBaseSpeedWaitsForASwipe) {
    GameTest::GameHarness h("lane-throw");
    h.Seconds(2);
    ProjectApp::Level& lane = h.Lane(0);
    ProjectApp::Ball* ball = lane.MyBall.get();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->myState, BallState::AtPoint);
    h.Seconds(5);
    EXPECT_EQ(lane.MyBall.get(), ball);
    EXPECT_EQ(ball->myState, BallState::AtPoint) << "a base-speed lane throws by itself";

    lane.ThrowBall(0.5f); // clamped to the strongest first throw
    // The requested 0.5 is cut to 0.225, then multiplied by 1.1, the factor at step 100, which
    // gives 0.2475.
    EXPECT_FLOAT_EQ(lane.ballSpeed, 1.1f * 0.225f);
    lane.ThrowBall(0.5f); // the throw has started: nothing more
    EXPECT_FLOAT_EQ(lane.ballSpeed, 1.1f * 0.225f);
    h.Seconds(0.5f);
    ASSERT_EQ(ball->myState, BallState::Throwed);
    lane.ThrowBall(0.1f); // a swipe across a rolling ball speeds it up by half its force
    // Half of 0.1 is added without the 1.1 factor: 0.2475 + 0.05 = 0.2975, so a push may take the
    // ball past the limit of the first throw.
    EXPECT_FLOAT_EQ(lane.ballSpeed, 1.1f * 0.225f + 0.05f);
    h.Seconds(2);
    EXPECT_EQ(ball->myState, BallState::Dead);
    ASSERT_NE(lane.MyBall.get(), nullptr);
    EXPECT_NE(lane.MyBall.get(), ball) << "the next ball is generated";
}

// Step 101 is the first one above the base, so this pins the exact threshold: no swipe is sent,
// yet the ball has to be rolling after 2.5 seconds.
TEST(Lane, FromSpeedStep101BallsAreThrownByThemselves) {
    GameTest::GameHarness h("lane-auto", true,
                            [](Engine::KeyValueStore& store) { store.SetInt("Level_0_SpeedUpgrade", 101); });
    h.Seconds(2.5f);
    ProjectApp::Ball* ball = h.Lane(0).MyBall.get();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->myState, BallState::Throwed);
    // The factor grows with the step: 101 / 100 * 0.1 + 1 = 1.101. The lane's own force at this
    // step is 0.027, so the ball gets about 0.0297.
    EXPECT_NEAR(h.Lane(0).ballSpeed, (1.01f * 0.1f + 1) * 0.027f, 1e-6f);
}

TEST(Lane, EachThrowDeliversItsSetAgainFreshlyFilled) {
    GameTest::GameHarness h("lane-sets", true, [](Engine::KeyValueStore& store) {
        store.SetInt("Level_0_SpeedUpgrade", 200);
        store.SetInt("Level_0_CountUpgrade", 10);
    });
    ProjectApp::Level& lane = h.Lane(0);
    // The set of the next throw: waits until the lane has launched one set and made the next.
    auto nextSet = [&]() -> ProjectApp::SkittleSet* {
        // Two waits are needed because the old set stays in mySkittleSet until it is launched;
        // looking only for a live set would return the same one at once. The frame limit keeps a
        // stalled lane from hanging the test.
        for (int frame = 0; frame < 600 && lane.mySkittleSet.alive(); ++frame)
            h.Seconds(GameTest::GameHarness::Frame);
        for (int frame = 0; frame < 600 && !lane.mySkittleSet.alive(); ++frame)
            h.Seconds(GameTest::GameHarness::Frame);
        return lane.mySkittleSet.get();
    };
    // The reference set is taken after one launch has gone by, and the three rounds below compare
    // later sets with it by address, so a newly built set would fail even if it looked the same.
    ProjectApp::SkittleSet* first = nextSet();
    ASSERT_NE(first, nullptr);
    for (int throwNo = 0; throwNo < 3; ++throwNo) {
        ProjectApp::SkittleSet* set = nextSet();
        ASSERT_EQ(set, first) << "the set put on the floor comes back for throw " << throwNo;
        EXPECT_TRUE(set->GameObject().ActiveInHierarchy());
        // The set was left on the floor by its last throw, so coming back means being attached to
        // the generator point again, with every skittle on its own point and its started flag
        // cleared.
        EXPECT_EQ(&set->GetTransform().Parent()->Object(), &lane.SkittlesGeneratorPoint->Object());
        ASSERT_EQ(set->AllSkittles.size(), 10u);
        for (std::size_t i = 0; i < set->AllSkittles.size(); ++i) {
            const ProjectApp::Skittle& skittle = *set->AllSkittles[i];
            EXPECT_EQ(skittle.GetTransform().Parent(), set->SkittlesPoints[i]);
            EXPECT_FALSE(skittle.myBehaviorStarted);
        }
    }
}

// The interval is 7.2 seconds, so ticks fall at 7.2, 14.4 and 21.6. The first pays nothing; the
// checks at 14.0, 14.6 and 21.8 seconds sit just around the later two.
TEST(Lane, OffScreenLanesEarnOnTheirTimerAfterSkippingTheFirstTick) {
    GameTest::GameHarness h("lane-offscreen", true, [](Engine::KeyValueStore& store) {
        store.SetInt("Level_2_buyed", 1);
        store.SetInt("Level_2_CountUpgrade", 4);
    });
    h.Show(2);
    h.Seconds(2);
    ProjectApp::Level& lane = h.Lane(2);
    EXPECT_FLOAT_EQ(lane.GetOutScreenRewardInterval(), 7.2f);
    h.Show(9); // far away: the lane's ball waits in the hand, the timer starts
    ASSERT_TRUE(lane.outScreenRewardTimer);
    const Quillon::BigInteger before = h.Game().Coins;
    h.Seconds(14.0f);
    EXPECT_EQ(h.Game().Coins, before);
    h.Seconds(0.6f);
    // Count × reward at 14.4 s; lane 0 (one skittle of 1) went out of view at the same moment.
    EXPECT_EQ(h.Game().Coins - before, Quillon::BigInteger(4 * 100 + 1));
    h.Seconds(7.2f);
    // Second payment for both lanes: 4 skittles * 100 * 2 payments = 800 from lane 2, plus 1 * 2
    // from lane 0.
    EXPECT_EQ(h.Game().Coins - before, Quillon::BigInteger(8 * 100 + 2));
    h.Show(2); // back near the screen: the timer stops and throwing resumes
    EXPECT_FALSE(lane.outScreenRewardTimer);
}

TEST(Lane, UpgradesAndPurchase) {
    GameTest::GameHarness h("lane-buy");
    h.Seconds(0.5f);
    ProjectApp::Level& lane0 = h.Lane(0);
    ProjectApp::Level& lane1 = h.Lane(1);
    lane0.UpgradeLevel(UpgradeType::Speed);
    // The call is refused quietly: the step stays at its starting value of 100.
    EXPECT_EQ(lane0.SpeedUpgrade->Value(), 100) << "an upgrade without the coins";
    h.Game().Coins = 1000;
    lane0.UpgradeLevel(UpgradeType::Speed);
    lane0.UpgradeLevel(UpgradeType::Reward);
    lane0.UpgradeLevel(UpgradeType::Count);
    // The three first upgrades cost 17 together, which leaves the 983 coins that the purchase
    // below starts from.
    EXPECT_EQ(h.Game().Coins, Quillon::BigInteger(1000 - 5 - 8 - 4));
    EXPECT_EQ(lane0.SpeedCostLabel->Text(), "1");
    EXPECT_EQ(lane0.RewardCostLabel->Text(), "2");
    EXPECT_EQ(lane0.CountCostLabel->Text(), "2");
    EXPECT_EQ(lane0.SpeedUpgradeLabel->Text(), "$10");

    EXPECT_EQ(lane1.LockLevelLabel->Text(), "Level 5");
    EXPECT_FALSE(lane1.LockButtons->GetTransform().GetChild(0).Object().ActiveSelf());
    // A stored level of 4 opens the lock labelled "Level 5", so the label shows one more than the
    // stored value. The notice is raised by hand after the value is written, so listeners read the
    // new level.
    h.Game().CurrentLevel->SetValue(4);
    h.Game().OnChangeLevel.Invoke();
    EXPECT_TRUE(lane1.LockButtons->GetTransform().GetChild(0).Object().ActiveSelf());
    EXPECT_EQ(lane1.LockCostLabel->Text(), "100");
    const std::size_t lanes = h.Map().AllLevels.size();
    lane1.BuyLine();
    EXPECT_TRUE(lane1.Bought());
    // Buying a lane also adds another one to the map, so the count is taken before the purchase.
    EXPECT_EQ(h.Map().AllLevels.size(), lanes + 1);
    EXPECT_EQ(h.Game().Coins, Quillon::BigInteger(983 - 100));
    std::vector<std::string> analytics;
    std::ifstream log(h.root / "data" / Platform::AnalyticsLog::FileName);
    // The log holds one JSON object on each line. Each is flattened to its kind, its key and, if
    // present, its parameters, so one string comparison covers the whole event. Lane index 1 is
    // logged as number 2.
    for (std::string line; std::getline(log, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        analytics.push_back(event["kind"].get<std::string>() + " " + event["key"].get<std::string>() +
                            (event.contains("params") ? " " + event["params"].dump() : ""));
    }
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), "design BuyLine:2"), analytics.end());
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), R"(custom BuyLine {"LineNum":"2"})"),
              analytics.end());
    h.Seconds(1.0f);
    EXPECT_FALSE(lane1.LockDoor->GameObject().ActiveSelf());
    EXPECT_TRUE(lane1.FloorButtons->ActiveSelf());
}

// The edges of the money a lane moves: a price paid exactly, the last speed step, the off-screen
// interval's two caps, and a hit's coins under the boost and in bomb mode.
TEST(Lane, PricesLimitsIntervalsAndMultipliersAtTheirEdges) {
    GameTest::GameHarness h("lane-edges", true,
                            [](Engine::KeyValueStore& store) { store.SetInt("Level_0_SpeedUpgrade", 199); });
    h.Seconds(0.5f);
    ProjectApp::Level& lane0 = h.Lane(0);
    ProjectApp::Level& lane1 = h.Lane(1);

    // Exactly the lane's price buys it and leaves nothing.
    h.Game().CurrentLevel->SetValue(4);
    h.Game().Coins = lane1.lineCost();
    h.Game().OnChangeLevel.Invoke();
    h.Seconds(0.1f);
    EXPECT_TRUE(lane1.BuyLevelButton->interactable) << "the exact price";
    lane1.BuyLine();
    EXPECT_TRUE(lane1.Bought());
    EXPECT_EQ(h.Game().Coins, Quillon::BigInteger(0));

    // The last speed step: MAX, and the button does nothing more however rich the player is.
    h.Game().Coins = Quillon::BigInteger("1000000000");
    h.Game().OnChangeCoins.Invoke();
    lane0.UpgradeLevel(UpgradeType::Speed);
    ASSERT_EQ(lane0.SpeedUpgrade->Value(), 200);
    EXPECT_EQ(lane0.SpeedUpgradeLabel->Text(), "MAX");
    EXPECT_EQ(lane0.SpeedCostLabel->Text(), "100");
    EXPECT_FALSE(lane0.SpeedUpgradeButton->interactable);
    // Taken after the last paid upgrade, so that any coin spent by the press below would show.
    const Quillon::BigInteger rich = h.Game().Coins;
    ProjectApp::UpgradeButton* hold = lane0.SpeedUpgradeButton->GetComponent<ProjectApp::UpgradeButton>();
    ASSERT_NE(hold, nullptr);
    Engine::PointerEvent press;
    hold->OnPointerDown(press); // a press upgrades at once when the button is usable
    hold->OnPointerUp(press);
    EXPECT_EQ(lane0.SpeedUpgrade->Value(), 200);
    EXPECT_EQ(h.Game().Coins, rich);

    // The lane's own throw force and the seconds between off-screen payments, in and out of rush.
    struct Interval {
        int step;
        bool rush;
        float force, seconds;
    };
    // Outside rush the seconds equal 0.18 divided by the force: 0.18 / 0.025 = 7.2 and 0.18 /
    // 0.225 = 0.8. In rush the force is 0.26 whatever the step; that would give 0.69, but the
    // interval stops at 0.75.
    for (const Interval& c : {Interval{100, false, 0.025f, 7.2f}, Interval{150, false, 0.125f, 1.44f},
                              Interval{200, false, 0.225f, 0.8f}, Interval{100, true, 0.26f, 0.75f},
                              Interval{200, true, 0.26f, 0.75f}}) {
        SCOPED_TRACE(std::to_string(c.step) + (c.rush ? " in rush" : ""));
        lane1.SpeedUpgrade->SetValue(c.step);
        h.Map().InRush = c.rush;
        EXPECT_NEAR(lane1.AutoThrowForce(), c.force, 1e-6f);
        EXPECT_NEAR(lane1.GetOutScreenRewardInterval(), c.seconds, 1e-4f);
    }
    h.Map().InRush = false;

    // One knocked skittle of lane 1 (10 a skittle): doubled by the boost, tripled in bomb mode.
    struct Hit {
        bool boost, bomb;
        int coins;
    };
    for (const Hit& c :
         {Hit{false, false, 10}, Hit{true, false, 20}, Hit{false, true, 30}, Hit{true, true, 60}}) {
        SCOPED_TRACE(std::string(c.boost ? "boost " : "") + (c.bomb ? "bomb" : ""));
        h.Map().InBoost = c.boost;
        h.Map().InBombMode = c.bomb;
        const Quillon::BigInteger before = h.Game().Coins;
        // The reward is both returned and added to the player's coins, so both are checked. The
        // two bonuses multiply: 10 * 2 * 3 = 60.
        EXPECT_EQ(lane1.GiveThrowOnceReward(1), Quillon::BigInteger(c.coins));
        EXPECT_EQ(h.Game().Coins - before, Quillon::BigInteger(c.coins));
    }
    h.Map().InBoost = h.Map().InBombMode = false;
}

TEST(Lane, HoldingAnUpgradeButtonRepeatsFasterAndFaster) {
    GameTest::GameHarness h("lane-hold");
    h.Seconds(0.5f);
    // Enough coins that the price never stops the repeats; only the timing is under test.
    h.Game().Coins = Quillon::BigInteger("1000000");
    h.Game().OnChangeCoins.Invoke();
    ProjectApp::Level& lane = h.Lane(0);
    ProjectApp::UpgradeButton* hold = lane.SpeedUpgradeButton->GetComponent<ProjectApp::UpgradeButton>();
    ASSERT_NE(hold, nullptr);
    Engine::PointerEvent press;
    hold->OnPointerDown(press);
    EXPECT_EQ(lane.SpeedUpgrade->Value(), 101) << "the first upgrade is at the press";
    // Then after 0.3, 0.25, 0.2, 0.15, 0.1 s and every 0.05 s.
    std::vector<int> steps;
    for (int i = 0; i < 60; ++i) {
        h.Seconds(1.0f / 60);
        steps.push_back(lane.SpeedUpgrade->Value());
    }
    // Turns a time into the sample taken at the nearest frame; the list starts after the first
    // frame, hence the minus one. For 0.32 s: 19.2 + 0.5 is cut to 19, index 18.
    auto at = [&](float seconds) { return steps[static_cast<std::size_t>(seconds * 60 + 0.5f) - 1]; };
    EXPECT_EQ(at(0.28f), 101);
    EXPECT_EQ(at(0.32f), 102);
    EXPECT_EQ(at(0.53f), 102);
    EXPECT_EQ(at(0.57f), 103);
    // The delays add up to repeats at 0.3, 0.55, 0.75, 0.9 and 1.0 seconds: five more on top of
    // 101.
    EXPECT_EQ(at(1.0f), 106);
    hold->OnPointerUp(press);
    const int held = lane.SpeedUpgrade->Value();
    h.Seconds(1.0f);
    EXPECT_EQ(lane.SpeedUpgrade->Value(), held);
}

// The scroller chooses between scrolling and throwing when the drag begins, by whether a throw
// zone is among the event's hits. The hits are filled in by hand here since no real pointer is
// routed.
TEST(Lane, SwipeForceFromDistanceOverTimeOnlyFromAThrowZone) {
    GameTest::GameHarness h("lane-swipe");
    h.Seconds(2);
    ProjectApp::LevelsScroller& scroller = *h.parts.stack->GetComponent<ProjectApp::LevelsScroller>();
    ProjectApp::Level& lane = h.Lane(0);
    Engine::SceneObject& zone = *lane.GetTransform().Find("ThrowZone")->Object().GetHandle();

    Engine::PointerEvent outside;
    outside.position = {100, 300};
    scroller.OnBeginDrag(outside);
    EXPECT_TRUE(h.parts.stack->VerticalScrolling());
    outside.position = {1000, 300};
    scroller.OnEndDrag(outside);
    EXPECT_FLOAT_EQ(lane.ballSpeed, 0) << "a drag from outside a throw zone threw";

    Engine::PointerEvent swipe;
    swipe.position = {100, 300};
    swipe.hits.push_back(zone.GetHandle());
    scroller.OnBeginDrag(swipe);
    // The stack must not scroll while a swipe is being drawn; ending the drag has to turn
    // scrolling on again.
    EXPECT_FALSE(h.parts.stack->VerticalScrolling());
    h.Seconds(0.25f);
    swipe.position = {800, 300}; // 700 pixels in a quarter second: 2800 pixels a second
    scroller.OnEndDrag(swipe);
    EXPECT_TRUE(h.parts.stack->VerticalScrolling());
    // 2800 pixels a second becomes a force of 0.224, a ratio of 12500 to 1. It lies just under the
    // 0.225 limit, so the result shows the conversion and not the clamp.
    EXPECT_NEAR(scroller.swipeSpeed, 0.224f, 0.002f);
    EXPECT_NEAR(lane.ballSpeed, 1.1f * 0.224f, 0.002f);
}

} // namespace

// The simpler thrower swaps its looping poses on the animation's events while the lane's own
// helper still releases the ball.
TEST(Lane, SimpleThrowerSwapsPosesAndStillReleasesTheBall) {
    // Step 101 makes the lane throw without a swipe, so the whole animation runs by itself.
    GameTest::GameHarness h("lane-simple-thrower", true, [](Engine::KeyValueStore& store) {
        store.SetInt("Level_3_buyed", 1);
        store.SetInt("Level_3_SpeedUpgrade", 101);
    });
    h.Show(3);
    ProjectApp::Level& lane = h.Lane(3);
    const auto skillets = lane.GetComponentsInChildren<ProjectApp::HumanSkilletHelper>(true);
    ASSERT_EQ(skillets.size(), 1u) << "the last thrower kind is the simpler one";
    ProjectApp::HumanSkilletHelper* skillet = skillets.front();
    ASSERT_NE(skillet, nullptr) << "the last thrower kind is the simpler one";
    ASSERT_TRUE(skillet->IdleAnimation && skillet->ThrowAnimation && skillet->WinAnimation);
    h.Seconds(0.1f);
    EXPECT_TRUE(skillet->IdleAnimation->Visible());
    EXPECT_FALSE(skillet->ThrowAnimation->Visible());

    bool throwShownAlone = false;
    for (int frame = 0; frame < 600 && !(lane.MyBall && lane.MyBall->myState == BallState::Throwed);
         ++frame) {
        h.Seconds(GameTest::GameHarness::Frame);
        // The throw pose is visible for only part of the cycle, so it is sampled on every frame
        // and remembered once seen with the other two poses hidden.
        throwShownAlone |= skillet->ThrowAnimation->Visible() && !skillet->IdleAnimation->Visible() &&
                           !skillet->WinAnimation->Visible();
    }
    // The loop also ends when its frames run out, so the ball is checked again before its state is
    // read.
    ASSERT_TRUE(lane.MyBall);
    EXPECT_EQ(lane.MyBall->myState, BallState::Throwed);
    EXPECT_TRUE(throwShownAlone);
    h.Seconds(1.0f);
    EXPECT_TRUE(skillet->IdleAnimation->Visible() || skillet->WinAnimation->Visible());
    EXPECT_FALSE(skillet->ThrowAnimation->Visible());
}
