/*
 * Drives the game scene through its HUD to check the timed offers (cup, rush, bomb), the money
 * boost and the windows that pay coins. Start builds a harness and then a fake ad platform on top
 * of it, and the tests act on the HUD and read back coins, counters, widgets and the map's modes.
 * Two kinds of time are in play: h->Seconds runs frames, which move videos and offer countdowns,
 * while h->clock is the wall clock against which running periods are measured. A period therefore
 * ends after the clock has been advanced and some frames have then let the HUD notice it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Transform.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/dev/DevCommands.h"
#include "gameplay/Ball.h"
#include "gameplay/RushFloorFlame.h"
#include "gameplay/Skittle.h"
#include "platform/AdOverlay.h"
#include "services/PreferencesMgr.h"
#include "support/AdsPlatform.h"
#include "support/GameHarness.h"
#include "ui/Interface.h"

namespace {

using ProjectApp::Interface;
using Quillon::BigInteger;
using Storage::BallState;
using TestSupport::AdsPlatform;

// The game scene with ads that play for a second and reload at once.
class BoostsTest : public ::testing::Test {
protected:
    // Declared before ads, which is built from this harness's runtime and data folder. Members are
    // destroyed in reverse order, so the ad platform goes first even without an explicit reset.
    std::optional<GameTest::GameHarness> h;
    std::optional<AdsPlatform> ads;

    // Can be called again within a test to begin a new game. With fresh false and the same name it
    // stands for a restart that finds what the previous run stored; prepare fills the store for
    // cases that need a particular saved state.
    void Start(const std::string& name, bool fresh = true,
               const std::function<void(Engine::KeyValueStore&)>& prepare = {}) {
        // The ad platform has to go before the harness whose runtime it was given, and the static
        // ad state is reset while neither exists, so that a case does not inherit the ads of the
        // one before.
        ads.reset();
        h.reset();
        AdsPlatform::ResetAds();
        h.emplace(name, fresh, prepare);
        ads.emplace(h->Rt(), h->root / "data");
    }
    void SetUp() override { Start(Name()); }
    void TearDown() override {
        ads.reset();
        h.reset();
    }
    // The running test's name gives each test its own harness name, and it stays the same across
    // the calls of Start within one test, which the restart test relies on.
    static std::string Name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

    Interface& Hud() { return *h->parts.hud; }
    ProjectApp::MapController& Map() { return h->Map(); }
    std::int64_t Now() const { return Interface::Now(); }
    // The video asked for plays to its end; then its close step and the reward's own wait.
    void WatchVideo() {
        // A few frames for the request to put the video on screen. The caller must already have
        // asked for it, because a missing video fails here instead of being waited for.
        h->Seconds(0.05f);
        ASSERT_NE(ads->Showing(), nullptr) << "no video on screen";
        h->Seconds(AdsPlatform::VideoSeconds + 0.1f);
        ASSERT_EQ(ads->Showing(), nullptr);
        // Twice RewardDelay covers both waits that follow the video, the close step and then the
        // reward's delay, with a tenth of a second to spare.
        h->Seconds(Interface::RewardDelay * 2 + 0.1f);
    }
    // Taps a button as a pointer does (down and up at its middle), then lets `after` seconds pass.
    void Tap(const Engine::Component* button, float after) {
        ASSERT_NE(button, nullptr);
        ProjectApp::DevCommands::Press(button->GameObject(), button->GameObject().Name());
        h->Seconds(after);
    }
    Engine::Button* WindowButton(Engine::SceneObject* window, const char* name) {
        // Window buttons are looked up by their path under Panel. The result is null when there is
        // no such child, and Tap reports that as a failure before it touches the button.
        Engine::Transform* found = window->GetTransform().Find(std::string("Panel/") + name);
        return found ? found->Object().GetComponent<Engine::Button>() : nullptr;
    }
    // Looks at the direct children of each lane and counts those that carry the flame component,
    // whether or not they are active, so a flame has to leave its lane to stop counting.
    int CountFlames() {
        int flames = 0;
        for (ProjectApp::Level* lane : Map().AllLevels)
            for (int i = 0; i < lane->GetTransform().ChildCount(); ++i)
                if (lane->GetTransform().GetChild(i).Object().GetComponent<ProjectApp::RushFloorFlame>())
                    ++flames;
        return flames;
    }
};

// The level's own bonus is paid unless the cheapest upgrade costs more, and then half that price
// is paid, rounded down. At level 0 the bonus is 3: a price of 3 pays 3, a price of 4 pays 2, 5
// also pays 2 and 8 pays 4. At level 6 a price of 100 is below 147, so 147 stands.
TEST(CupBonus, FromTheLevelWithHalfTheCheapestUpgradeAsFloor) {
    struct Case {
        int level;
        std::int64_t cheapest;
        BigInteger bonus;
    };
    // From level 14 on the expected bonus comes from the progress needed for an earlier level,
    // times 10/7 and then a half or a third. The divisions are integer ones, so their order
    // matters to the exact value.
    const BigInteger need13 = ProjectApp::GameController::NeedProgressOf(13);
    const BigInteger need24 = ProjectApp::GameController::NeedProgressOf(24);
    const Case cases[] = {
        {0, 3, BigInteger(3)},
        {0, 4, BigInteger(2)},
        {0, 5, BigInteger(2)},
        {0, 8, BigInteger(4)},
        {6, 100, BigInteger(147)},  // 7^2 x 3
        {13, 10, BigInteger(8232)}, // 14^3 x 3
        {14, 10, need13 * BigInteger(10) / BigInteger(7) / BigInteger(2)},
        {25, 10, need24 * BigInteger(10) / BigInteger(7) / BigInteger(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.cheapest));
        EXPECT_EQ(Interface::CupBonusOf(c.level, BigInteger(c.cheapest)), c.bonus);
    }
    // Pins the computed expectation for level 14 to a literal. Without it a change in
    // NeedProgressOf would move both sides of the table row together and go unnoticed.
    EXPECT_EQ(need13 * BigInteger(10) / BigInteger(7) / BigInteger(2), BigInteger(137200));
}

TEST_F(BoostsTest, OffersCountDownInFortyOneStepsAndTheCupPaysOnceOrTripled) {
    h->Seconds(0.1f);
    Interface& hud = Hud();
    hud.ShowBonusButton();
    // A fresh map's cheapest upgrade is lane 0's count at 4; level 0's bonus of 3 is below it.
    EXPECT_EQ(hud.bonusCoins, BigInteger(2));
    EXPECT_EQ(hud.BonusValue->Text(), "2");
    EXPECT_TRUE(hud.BonusButton->GameObject().ActiveSelf());
    // The last child of a parent is drawn on top of its siblings, so being last is what the front
    // means here.
    EXPECT_EQ(hud.BonusButton->GetTransform()
                  .Parent()
                  ->GetChild(hud.BonusButton->GetTransform().Parent()->ChildCount() - 1)
                  .Object()
                  .GetComponent<Engine::Button>(),
              hud.BonusButton)
        << "brought to the front";
    h->Seconds(1.0f);
    // The countdown takes a step of 0.025 every 0.2 seconds, so one second is 5 steps and leaves
    // 0.875. At that rate 40 steps empty the image after 8 seconds, and one more step hides the
    // button.
    EXPECT_FLOAT_EQ(hud.BonusTimer->fillAmount, 1.0f - 5 * 0.025f);
    h->Seconds(7.0f); // 8.1 s: the 40th step has filled it down to nothing
    EXPECT_TRUE(hud.BonusButton->GameObject().ActiveSelf());
    // The bound is a little more than one step of 0.025, which leaves room for rounding in the
    // frame times.
    EXPECT_LT(hud.BonusTimer->fillAmount, 0.03f);
    h->Seconds(0.2f); // the 41st
    EXPECT_FALSE(hud.BonusButton->GameObject().ActiveSelf());
    const auto custom = ads->Analytics("custom");
    ASSERT_FALSE(custom.empty());
    EXPECT_EQ(custom.back()["params"]["Type"], "Cup");

    struct Case {
        const char* name;
        bool video;
        BigInteger paid;
    };
    // Both rounds run in the same game. The 2 coins collected first do not change the cheapest
    // price of 4, so the second offer is again worth 2 and its video pays 3 x 2 = 6.
    for (const Case& c : {Case{"collect", false, BigInteger(2)}, Case{"video", true, BigInteger(6)}}) {
        SCOPED_TRACE(c.name);
        hud.ShowBonusButton();
        const BigInteger before = h->Game().Coins;
        const int used = ProjectApp::PreferencesMgr::Instance().UsePropTimes();
        hud.PickBonusCup();
        h->Seconds(0.05f);
        // An interstitial may come before the bonus window. Closing it by hand saves waiting for
        // its end, and the test goes on alike when none was shown.
        if (ads->Showing()) ads->Showing()->Close();
        h->Seconds(Interface::RewardDelay * 2 + 0.1f);
        ASSERT_TRUE(hud.BonusWindow->ActiveSelf());
        EXPECT_FALSE(hud.BonusButton->GameObject().ActiveSelf());
        EXPECT_EQ(ProjectApp::PreferencesMgr::Instance().UsePropTimes(), used + 1);
        h->Seconds(0.3f);
        EXPECT_TRUE(hud.BonusEffects.front()->GameObject().ActiveSelf());
        if (c.video) {
            hud.WatchAdForBonusCoins();
            WatchVideo();
        } else {
            hud.CloseBonusWindow();
        }
        EXPECT_EQ(h->Game().Coins - before, c.paid);
        // The payment goes to the balance alone. If it also counted as progress, collecting
        // bonuses would push the player towards the next level.
        EXPECT_EQ(h->Game().CurrentProgress, BigInteger(0)) << "a bonus is no progress";
        h->Seconds(0.3f);
        EXPECT_FALSE(hud.BonusWindow->ActiveSelf());
        EXPECT_FALSE(hud.BonusEffects.front()->GameObject().ActiveSelf());
    }
}

TEST_F(BoostsTest, TwoBoostVideosGiveFifteenMinutesOfDoubleMoneyAndDisableTheButton) {
    h->Seconds(0.1f);
    Interface& hud = Hud();
    EXPECT_TRUE(hud.BoostButton->interactable);
    EXPECT_EQ(hud.BoostTimeLabel->Text(), "x2 for 5 min");
    hud.WatchAdForBoost();
    WatchVideo();
    EXPECT_TRUE(Map().InBoost);
    EXPECT_EQ(hud.countBoosts->Value(), 1);
    // The first video gives 300 seconds and the second adds 600, which makes 900. The difference
    // is exact although frames have run since, because h->Seconds does not move the clock that Now
    // reads.
    EXPECT_EQ(hud.endBoostTime->Value() - Now(), 300);
    EXPECT_FLOAT_EQ(h->Lane(0).GetUpgradeParam(Storage::UpgradeType::Reward), 2.0f);
    EXPECT_EQ(hud.BoostTimeLabel->Text(), "+10 min");
    EXPECT_TRUE(hud.BoostTimer->GetTransform().Parent()->Object().ActiveSelf());
    EXPECT_TRUE(hud.BoostButton->interactable) << "a second video may extend it";

    hud.WatchAdForBoost();
    WatchVideo();
    EXPECT_EQ(hud.countBoosts->Value(), 2);
    EXPECT_EQ(hud.endBoostTime->Value() - Now(), 900);
    EXPECT_FALSE(hud.BoostButton->interactable);
    // Only the clock shortens the boost: 900 - 60 = 840 seconds, shown as 14:00. The 1.1 seconds
    // of frames after it give the once-a-second refresh time to redraw the label.
    h->clock.AdvanceSeconds(60);
    h->Seconds(1.1f);
    EXPECT_FALSE(hud.BoostButton->interactable) << "the period has had its two boosts";
    EXPECT_EQ(hud.BoostTimer->Text(), "14:00");

    // Together with the 60 seconds above this is exactly the 900 of both boosts. The end of the
    // period also clears the count, which is what makes the button usable again.
    h->clock.AdvanceSeconds(840);
    h->Seconds(1.1f);
    EXPECT_FALSE(Map().InBoost);
    EXPECT_EQ(hud.countBoosts->Value(), 0);
    EXPECT_FLOAT_EQ(h->Lane(0).GetUpgradeParam(Storage::UpgradeType::Reward), 1.0f);
    EXPECT_EQ(hud.BoostTimeLabel->Text(), "x2 for 5 min");
    EXPECT_FALSE(hud.BoostTimer->GetTransform().Parent()->Object().ActiveSelf());
    EXPECT_TRUE(hud.BoostButton->interactable);
}

TEST_F(BoostsTest, ARushThrowsEveryLaneAndRescalesTheRollingBall) {
    h->Seconds(2.0f);
    Interface& hud = Hud();
    ProjectApp::Level& lane = h->Lane(0);
    lane.ThrowBall(0.03f); // a slow swipe: the ball is still rolling when the rush begins
    h->Seconds(0.6f);
    ASSERT_EQ(lane.MyBall->myState, BallState::Throwed);
    // Taken just before the rush so that the expected speed can be worked out from the ball's real
    // speed; the state checks on both sides make sure that the ball has not finished its run in
    // between.
    const float rolling = lane.ballSpeed;
    hud.ShowRushButton();
    hud.PickRushBarrel();
    WatchVideo();
    ASSERT_TRUE(Map().InRush);
    ASSERT_EQ(lane.MyBall->myState, BallState::Throwed);
    // The rush's throw adds half its force to the rolling ball, and the speed parameter's jump
    // from 1 to 2 scales the sum by 1.2 at the next flight step.
    EXPECT_NEAR(lane.ballSpeed, (rolling + 0.12f) * 1.2f, 1e-5f);
    EXPECT_FALSE(hud.RushButton->GameObject().ActiveSelf());
    EXPECT_TRUE(hud.RushScreen->ActiveSelf());
    EXPECT_TRUE(hud.RushTimerButton->ActiveSelf());
    EXPECT_EQ(CountFlames(), 1) << "one floor flame per bought lane";
    EXPECT_EQ(ProjectApp::PreferencesMgr::Instance().TodayUsePropTimes(), 1);
    EXPECT_EQ(hud.endRushTime->Value() - Now(), Interface::RushSeconds);
    EXPECT_EQ(hud.RushTimerLabel->Text(), "00:30");

    h->clock.AdvanceSeconds(11);
    h->Seconds(1.1f);
    // The fill is the share of the rush that is left: 30 - 11 = 19 of 30 seconds.
    EXPECT_FLOAT_EQ(hud.RushTimerImage->fillAmount, 19.0f / 30.0f);
    EXPECT_EQ(hud.RushTimerLabel->Text(), "00:19");
    // Now 31 seconds have passed on the clock, one more than the rush lasts.
    h->clock.AdvanceSeconds(20);
    h->Seconds(2.1f); // the fill reaches 0, and the rush ends a second later
    EXPECT_FALSE(Map().InRush);
    EXPECT_FALSE(hud.RushScreen->ActiveSelf());
    EXPECT_FALSE(hud.RushTimerButton->ActiveSelf());
    EXPECT_EQ(CountFlames(), 0);
}

TEST_F(BoostsTest, BombModeMakesEverySkittleOfAHitLaneReactAtFullStrength) {
    // The plain round is the control: the same weak throw at the same three bottles must not
    // shatter them, so the difference in the bomb round comes from the mode.
    for (bool bomb : {false, true}) {
        SCOPED_TRACE(bomb ? "bomb mode" : "plain");
        Start(Name(), true, [](Engine::KeyValueStore& store) {
            store.SetInt("Level_1_buyed", 1);
            store.SetInt("Level_1_CountUpgrade", 3); // three bottles
        });
        h->Show(1);
        int starts = 0, ends = 0;
        Map().OnBombModeStart += Quillon::Delegate<void()>::From([&starts] { ++starts; });
        Map().OnBombModeEnd += Quillon::Delegate<void()>::From([&ends] { ++ends; });
        if (bomb) {
            Hud().ShowBombButton();
            Hud().PickBombBonus();
            WatchVideo();
            ASSERT_TRUE(Map().InBombMode);
            EXPECT_EQ(starts, 1);
        }
        h->Seconds(2.0f);
        ProjectApp::Level& lane = h->Lane(1);
        std::vector<ProjectApp::Skittle*> skittles;
        for (int i = 0; i < lane.SkittlesNormalPoint->ChildCount(); ++i)
            if (auto* s = lane.SkittlesNormalPoint->GetChild(i).Object().GetComponent<ProjectApp::Skittle>())
                skittles.push_back(s);
        ASSERT_EQ(skittles.size(), 3u);
        lane.ThrowBall(0.05f); // far too weak to break a bottle
        auto hit = [&skittles] {
            return std::any_of(skittles.begin(), skittles.end(),
                               [](auto* s) { return s->myBehaviorStarted; });
        };
        // Steps frame by frame for at most 300 frames, which is 5 seconds, and stops at the first
        // bottle that reacts, so that the next check looks at the moment just after the hit.
        for (int frame = 0; frame < 300 && !hit(); ++frame)
            h->Seconds(1.0f / 60);
        ASSERT_TRUE(hit());
        // The short wait is part of the check. In bomb mode all three bottles must be gone by now,
        // which knocking each other over in turn would not ensure.
        h->Seconds(0.1f);
        for (ProjectApp::Skittle* s : skittles) {
            // At 0.26 every bottle shatters (above 0.16) at once and goes back to its pool; a
            // weak hit leaves the bottle to fade where it fell.
            EXPECT_EQ(s->myBehaviorStarted && !s->GameObject().ActiveSelf(), bomb);
        }
        if (bomb) {
            h->clock.AdvanceSeconds(40);
            h->Seconds(2.1f);
            EXPECT_FALSE(Map().InBombMode);
            EXPECT_EQ(ends, 1);
            EXPECT_FALSE(Hud().BombTimerButton->ActiveSelf());
        }
    }
}

TEST_F(BoostsTest, RunningPeriodsSurviveARestartAndEndedOnesAreNotResumed) {
    struct Case {
        const char* name;
        int away; // seconds between quit and restart
        bool resumed;
    };
    // Ten seconds away is less than the shortest period, so all three go on. After 400 seconds
    // even the longest, the boost of 300, is over.
    for (const Case& c : {Case{"back soon", 10, true}, Case{"back after all ended", 400, false}}) {
        SCOPED_TRACE(c.name);
        Start(Name());
        h->Seconds(0.1f);
        Hud().PickRushBarrel();
        WatchVideo();
        Hud().PickBombBonus();
        WatchVideo();
        Hud().WatchAdForBoost();
        WatchVideo();
        ASSERT_TRUE(Map().InRush && Map().InBombMode && Map().InBoost);
        // Copied because Start destroys the harness and its clock, and the new run's time is
        // reckoned from the moment of quitting.
        const Engine::FakeClock left = h->clock;
        h->Quit();
        Start(Name(), false);
        // Set before the first frames of the new run, so that they already see the time away. The
        // clock counts in milliseconds, hence the factor of 1000.
        h->clock.SetUnixMilliseconds(left.UnixMilliseconds() + c.away * 1000);
        h->Seconds(0.1f);
        EXPECT_EQ(Map().InRush, c.resumed);
        EXPECT_EQ(Map().InBombMode, c.resumed);
        EXPECT_EQ(Map().InBoost, c.resumed);
        EXPECT_EQ(Hud().RushScreen->ActiveSelf(), c.resumed);
        EXPECT_EQ(Hud().BombTimerButton->ActiveSelf(), c.resumed);
        EXPECT_EQ(CountFlames(), c.resumed ? 1 : 0);
        EXPECT_EQ(Hud().countBoosts->Value(), c.resumed ? 1 : 0);
        if (!c.resumed) {
            // Ended periods are also cleared to 0, so a later start finds no old end time to
            // judge.
            EXPECT_EQ(Hud().endRushTime->Value(), 0);
            EXPECT_EQ(Hud().endBombTime->Value(), 0);
        }
    }
}

// Every pick of an offer is one used prop: taps on it while its video plays, while the video's
// close is still settling, and after its reward came change nothing; with no interstitial to show
// the cup's second tap neither.
TEST_F(BoostsTest, OnePickOfAnOfferCountsOnceHoweverOftenItIsTapped) {
    // Each start makes the preferences anew.
    auto prefs = [] { return &ProjectApp::PreferencesMgr::Instance(); };
    // Rush and bomb go through the same steps, so each case names its offer method and its button
    // as pointers to members. They are applied to Hud() after Start, because each Start builds a
    // new HUD.
    struct Case {
        const char* name;
        void (Interface::*offer)();
        Engine::Button* Interface::*button;
    };
    for (const Case& c : {Case{"rush", &Interface::ShowRushButton, &Interface::RushButton},
                          Case{"bomb", &Interface::ShowBombButton, &Interface::BombButton}}) {
        SCOPED_TRACE(c.name);
        Start(Name());
        h->Seconds(0.1f);
        (Hud().*c.offer)();
        Engine::Button* button = Hud().*c.button;
        // Read as differences against the state before the first tap, which is why both counters
        // are taken before any pick.
        const int used = prefs()->UsePropTimes(), today = prefs()->TodayUsePropTimes();
        Tap(button, 0.05f);
        ASSERT_NE(ads->Showing(), nullptr);
        Tap(button, 0.2f); // under the video
        h->Seconds(AdsPlatform::VideoSeconds);
        ASSERT_EQ(ads->Showing(), nullptr);
        Tap(button, 0.25f); // the close step still runs
        EXPECT_EQ(ads->Showing(), nullptr) << "a second video for the same offer";
        Tap(button, 0.4f); // the reward came, the boost starts in a moment
        EXPECT_EQ(ads->Showing(), nullptr) << "a second video for the same offer";
        h->Seconds(2.0f);
        EXPECT_EQ(ads->Showing(), nullptr);
        EXPECT_EQ(prefs()->UsePropTimes(), used + 1);
        EXPECT_EQ(prefs()->TodayUsePropTimes(), today + 1);
        EXPECT_FALSE(button->GameObject().ActiveSelf());
        EXPECT_TRUE(c.name == std::string("rush") ? Map().InRush : Map().InBombMode);
    }

    Start(Name());
    h->Seconds(0.1f);
    Platform::AdSettings settings = Platform::VelmoraSdk::Instance().Settings();
    settings.fillRate = 0; // no interstitial to show: the bonus window comes at once
    Platform::VelmoraSdk::Instance().Configure(settings);
    Hud().ShowBonusButton();
    const int used = prefs()->UsePropTimes();
    Tap(Hud().BonusButton, 0.2f);
    Tap(Hud().BonusButton, 0.2f);
    h->Seconds(1.0f);
    EXPECT_TRUE(Hud().BonusWindow->ActiveSelf());
    EXPECT_EQ(prefs()->UsePropTimes(), used + 1);
    // In a fresh game all uses are from today, so the daily counter must equal the total one.
    EXPECT_EQ(prefs()->TodayUsePropTimes(), used + 1);
}

// A second offer of a kind while the first still counts down keeps its countdown.
TEST_F(BoostsTest, ASecondOfferOfTheSameKindKeepsTheRunningCountdown) {
    h->Seconds(0.1f);
    Hud().ShowRushButton();
    h->Seconds(4.0f); // 20 steps
    const float fill = Hud().RushTimer->fillAmount;
    // Twenty steps of 0.025 leave half of the image. Had the second offer restarted the countdown,
    // the fill would be back near 1 at the next check.
    EXPECT_NEAR(fill, 1.0f - 20 * 0.025f, 1e-4f);
    Hud().ShowRushButton();
    h->Seconds(0.05f);
    EXPECT_FLOAT_EQ(Hud().RushTimer->fillAmount, fill);
    // The first offer is now 8.35 seconds old, past its 41st step at 8.2. A countdown restarted at
    // 4 seconds would still be showing the button.
    h->Seconds(4.3f); // the first offer's 41st step
    EXPECT_FALSE(Hud().RushButton->GameObject().ActiveSelf());
}

// The buttons that pay, each tapped twice: the boost's video starts one boost, and each window's
// collect and x3 buttons pay its amount once.
TEST_F(BoostsTest, ButtonsThatPayTappedTwicePayOnce) {
    Tap(Hud().BoostButton, 0.05f);
    ASSERT_NE(ads->Showing(), nullptr);
    Tap(Hud().BoostButton, 0.2f);
    WatchVideo();
    EXPECT_EQ(Hud().countBoosts->Value(), 1);
    // One boost lasts BoostSeconds. A second one started by the extra tap would have made the
    // period longer as well as raising the count.
    EXPECT_EQ(Hud().endBoostTime->Value() - Now(), Interface::BoostSeconds);

    struct Case {
        const char* name;
        bool video;
        std::int64_t paid;
    };
    // Each video row is three times its collect row: 5 and 15, 2 and 6, 60 and 180. The offline
    // amount is 10 minutes at 6 coins a minute.
    const Case windows[] = {{"level-up, collect", false, 5}, {"level-up, x3", true, 15},
                            {"cup, collect", false, 2},      {"cup, x3", true, 6},
                            {"offline, collect", false, 60}, {"offline, x3", true, 180}};
    for (const Case& c : windows) {
        SCOPED_TRACE(c.name);
        const std::string kind = c.name;
        Engine::SceneObject* window = nullptr;
        if (kind.starts_with("offline")) {
            // Ten minutes away at level 14: lane 0's 6 a minute.
            Start(Name(), true, [](Engine::KeyValueStore& store) {
                // The harness clock starts at 1'700'000'000, so this puts the last session 600
                // seconds back. CurrentLevel counts from zero, and 13 is therefore level 14.
                store.SetString("LastSessionTime", std::to_string(1'700'000'000 - 600));
                store.SetInt("CurrentLevel", 13);
            });
            h->Seconds(0.1f);
            window = Hud().OfflineEarning;
        } else {
            Start(Name());
            h->Seconds(0.1f);
            if (kind.starts_with("level-up")) {
                // Adds just what the progress bar lacks, so that one level-up is ready. These
                // coins enter the balance too, and for that reason the balance is read further
                // down, after the window has opened.
                Hud().AddCoins(h->Game().NeedProgress(-1) - h->Game().CurrentProgress);
                Hud().ShowLevelUp();
                window = Hud().LevelUpWindow;
            } else {
                Hud().ShowBonusButton();
                Hud().PickBonusCup();
                h->Seconds(0.05f);
                if (ads->Showing()) ads->Showing()->Close();
                h->Seconds(Interface::RewardDelay * 2 + 0.1f);
                window = Hud().BonusWindow;
            }
        }
        ASSERT_TRUE(window->ActiveSelf());
        h->Seconds(0.5f); // the window has popped in
        const BigInteger before = h->Game().Coins;
        const int level = h->Game().Level();
        Engine::Button* button = WindowButton(window, c.video ? "Video" : "Collect");
        Tap(button, 0.05f);
        Tap(button, 0.2f);
        // Collecting a level-up can bring an interstitial and the x3 buttons bring a video.
        // Whichever it is, the video's length is enough to see it end.
        if (ads->Showing()) {
            h->Seconds(AdsPlatform::VideoSeconds);
            ASSERT_EQ(ads->Showing(), nullptr);
        }
        // A third tap, after the ad or while the window is closing, must not pay either.
        Tap(button, 0.3f);
        h->Seconds(2.0f);
        EXPECT_EQ(h->Game().Coins - before, BigInteger(c.paid));
        if (kind.starts_with("level-up")) {
            EXPECT_EQ(h->Game().Level(), level + 1);
        }
        EXPECT_FALSE(window->ActiveSelf());
    }
}

} // namespace
