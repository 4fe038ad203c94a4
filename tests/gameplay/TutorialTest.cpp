/*
 * Plays a new player's tutorial through the harness and checks when hints appear, what they stop
 * and what takes them away. A hint has two parts that close separately: a speech window, closed
 * with TutorialType::Fullscreen, which holds game time at zero, and a hand, closed with
 * TutorialType::Hand and the hint's number. lastMonologID holds the running hint, or -1 when there
 * is none, and view counts are kept in the store. The first tests ask for hints directly, while
 * the last one lets the game ask and its own actions hide them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "framework/storage/PrefsUtil.h"
#include "gameplay/TutorialController.h"
#include "storage/StorageKeys.h"
#include "support/GameHarness.h"
#include "ui/Interface.h"

namespace {

using ProjectApp::TutorialController;
using Storage::TutorialHandType;
using Storage::TutorialType;
using Tolvix::Saves::StorageKeys;

// A new player's game: every speech window still to come.
struct NewPlayer : GameTest::GameHarness {
    // With fresh set to false and the name of an earlier harness, the game starts on what that one
    // saved; the restart test depends on this.
    explicit NewPlayer(const std::string& name, bool fresh = true) : GameHarness(name, fresh, {}, true) {}
    TutorialController& Tutorial() { return *parts.tutorial; }
    std::string HandState() { return Tutorial().TutorialWindow->CurrentState(); }
    Engine::Transform& Anywhere() { return Tutorial().TutorialWindow->GetTransform(); }
    void Ask(int hint, TutorialHandType hand = TutorialHandType::Tap) {
        Tutorial().ShowTutorial(Anywhere(), {0, 0, 0}, hint, hand, true);
    }
    // Reads the count from the store and not from the controller, so it shows what has really been
    // recorded; a hint never shown reads as 0.
    int Views(int hint) { return Rt().Store().GetInt(StorageKeys::TutorialViews(hint), 0); }
    bool SideShown(int side) {
        return Tutorial().SpeakerSides[static_cast<std::size_t>(side)].Object->ActiveSelf();
    }
    // Screen position in pixels, with y growing upwards: a hand that moves down gets a smaller y.
    Engine::Vector2 HandAt() {
        return Tutorial().SwipeRoot->Object().GetComponent<Engine::UIRect>()->ScreenPosition();
    }
};

TEST(Tutorial, EachHintIsShownAtMostItsLimitAndSpeaksOnce) {
    NewPlayer h("tutorial-limits");
    // Views allowed for hints 0 to 4. Each is asked for three times: hint 2 is shown on the first
    // two asks and refused on the third, so its stored count stays at 2.
    const int limits[] = {1, 1, 2, 2, 1};
    for (int hint = 0; hint < 5; ++hint) {
        EXPECT_FALSE(h.Tutorial().AllTutorialsWatched());
        int speeches = 0;
        for (int ask = 0; ask < 3; ++ask) {
            // Passing the running hint's own number makes the hide match. It brings lastMonologID
            // back to -1, which is what a refused ask then leaves behind.
            h.Tutorial().HideTutorial(TutorialType::Hand, h.Tutorial().lastMonologID);
            h.Ask(hint);
            if (h.Tutorial().SpeechShown()) ++speeches;
            // Closes the speech but keeps the hand, so lastMonologID still names the hint in the
            // check that follows.
            h.Tutorial().HideTutorial(TutorialType::Fullscreen);
            if (ask < limits[hint]) {
                EXPECT_EQ(h.Tutorial().lastMonologID, hint) << "hint " << hint;
            }
        }
        EXPECT_EQ(h.Views(hint), limits[hint]) << "hint " << hint;
        EXPECT_EQ(h.Tutorial().lastMonologID, -1) << "hint " << hint << ": shown beyond its limit";
        EXPECT_EQ(speeches, 1) << "hint " << hint;
    }
    EXPECT_TRUE(h.Tutorial().AllTutorialsWatched());
}

TEST(Tutorial, SpeechStopsGameTimeUntilItIsClosedAndTheHandStays) {
    NewPlayer h("tutorial-speech");
    h.Ask(2);
    EXPECT_TRUE(h.Tutorial().SpeechShown());
    EXPECT_EQ(Engine::Time::Get().timeScale, 0.0f);
    // Two clocks are compared: game time must stand still during the half second, while the hand's
    // animation must move on.
    const float before = Engine::Time::Get().time;
    const float handAt = h.Tutorial().TutorialWindow->NormalizedTime();
    h.Seconds(0.5f);
    EXPECT_EQ(Engine::Time::Get().time, before);
    EXPECT_NE(h.Tutorial().TutorialWindow->NormalizedTime(), handAt) << "the hand keeps showing what to do";
    // The close button is the whole window.
    h.Tutorial().FullscreenWindow->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(h.Tutorial().SpeechShown());
    EXPECT_EQ(Engine::Time::Get().timeScale, 1.0f);
    EXPECT_FALSE(h.SideShown(0));
    EXPECT_EQ(h.HandState(), "Tap") << "closing the speech leaves the hand";
    EXPECT_EQ(h.Tutorial().lastMonologID, 2);
}

TEST(Tutorial, AHintWaitsForTheOfflineIncomeWindowButCountsAtOnce) {
    NewPlayer h("tutorial-offline");
    Engine::SceneObject& offline = h.Rt().GetScene().CreateObject("OfflineEarning");
    // An active object in this HUD slot is enough to hold the hint back.
    h.parts.hud->OfflineEarning = &offline;
    h.Ask(3);
    // The view is counted when the hint is asked for, before anything can be seen, so waiting does
    // not allow extra asks.
    EXPECT_EQ(h.Views(3), 1);
    h.Seconds(0.5f);
    EXPECT_EQ(h.HandState(), "Idle");
    EXPECT_FALSE(h.Tutorial().SpeechShown());
    offline.SetActive(false);
    // The waiting hint is picked up by a later frame, not by the SetActive call itself.
    h.Seconds(0.05f);
    EXPECT_EQ(h.HandState(), "Tap");
    EXPECT_TRUE(h.Tutorial().SpeechShown());
    h.Tutorial().HideTutorial(TutorialType::Fullscreen);
}

TEST(Tutorial, SpeakerSidesAlternateAlsoAcrossRestarts) {
    {
        NewPlayer h("tutorial-sides");
        for (int hint : {0, 1, 2}) {
            h.Ask(hint);
            // Speeches 0, 1 and 2 use sides 0, 1 and 0. Hint numbers can stand for speech numbers
            // here because each hint is asked for once, in order.
            EXPECT_TRUE(h.SideShown(hint % 2)) << "speech " << hint;
            EXPECT_FALSE(h.SideShown(1 - hint % 2)) << "speech " << hint;
            h.Tutorial().HideTutorial(TutorialType::Fullscreen);
        }
        // Ends the first session before its harness is destroyed, so that the second one starts as
        // after a normal exit.
        h.Quit();
    }
    NewPlayer again("tutorial-sides", false);
    again.Ask(3);
    // If the side were not remembered, the new session would begin again on side 0 and this would
    // fail.
    EXPECT_TRUE(again.SideShown(1)) << "the fourth speech, after a restart, is on the right";
    again.Tutorial().HideTutorial(TutorialType::Fullscreen);
}

TEST(Tutorial, HideRules) {
    NewPlayer h("tutorial-hide");
    h.Ask(2);
    h.Tutorial().HideTutorial(TutorialType::Hand, 3);
    EXPECT_EQ(h.Tutorial().lastMonologID, 2) << "another hint's trigger leaves it";
    EXPECT_TRUE(h.Tutorial().SpeechShown());

    // A newer hint replaces the speaking one; its speech window still closes and time runs again.
    h.Ask(3);
    h.Tutorial().HideTutorial(TutorialType::Hand, 3);
    // Hiding the hand ends the hint although the speech window has not been closed yet; the window
    // then needs its own hide to let time run again.
    EXPECT_FALSE(h.Tutorial().HintRunning());
    h.Tutorial().HideTutorial(TutorialType::Fullscreen);
    EXPECT_FALSE(h.Tutorial().SpeechShown());
    EXPECT_EQ(Engine::Time::Get().timeScale, 1.0f);
    EXPECT_EQ(h.HandState(), "Idle");
    EXPECT_EQ(h.Tutorial().lastMonologID, -1);
}

TEST(Tutorial, TheHandFollowsItsTargetWhileTheStackScrolls) {
    NewPlayer h("tutorial-follow", true);
    h.Seconds(0.1f);
    ProjectApp::Level& lane = h.Lane(0);
    Engine::Transform& button = lane.SpeedUpgradeButton->GetTransform();
    struct Row {
        const char* what;
        Engine::Transform* target;
        Engine::Vector3 offset;
        // A function and not a stored point, because the target moves between the two checks and
        // its place has to be worked out afresh.
        std::function<Engine::Vector2()> expected;
    };
    const Engine::Camera& camera = *Engine::Camera::Main();
    // The hand stands at the target minus the offset, so an offset of -1.5 puts it 1.5 units above
    // the lane. For the button, the 0.2 units are turned into pixels before they are added to its
    // screen position.
    const Row rows[] = {
        {"a lane (world)",
         &lane.GetTransform(),
         {0, -1.5f, 0},
         [&] {
             return camera.WorldToScreenPoint(lane.GetTransform().Position() + Engine::Vector3{0, 1.5f, 0});
         }},
        {"an upgrade button (UI)", &button, {0, -0.2f, 0}, [&] {
             const Engine::Vector2 p = button.Object().GetComponent<Engine::UIRect>()->ScreenPosition();
             return Engine::Vector2{p.x, p.y + 0.2f * camera.PixelsPerUnit()};
         }}};
    for (const Row& row : rows) {
        // Both rows ask for hint 0, which is normally shown once; the raised limit lets the second
        // row show it again.
        h.Tutorial().tutorialViewMaxCount[0] = 99;
        h.Tutorial().ShowTutorial(*row.target, row.offset, 0, TutorialHandType::Swipe, true);
        // Closing the speech lets game time run, while the hand stays to be followed.
        h.Tutorial().HideTutorial(TutorialType::Fullscreen);
        h.Show(0);
        const Engine::Vector2 low = h.HandAt();
        EXPECT_NEAR(low.y, row.expected().y, 0.5f) << row.what;
        // Scrolling to lane 2 moves lane 0 down the screen. The drop of more than 100 pixels
        // proves that the target really moved, so the closeness checks cannot pass on a hand and
        // target that both stood still.
        h.Show(2);
        h.Seconds(0.05f);
        EXPECT_NEAR(h.HandAt().x, row.expected().x, 0.5f) << row.what;
        EXPECT_NEAR(h.HandAt().y, row.expected().y, 0.5f) << row.what;
        EXPECT_LT(h.HandAt().y, low.y - 100) << row.what << ": the hand went down with its target";
    }
}

TEST(Tutorial, TheGameAsksForItsHintsAndTheirTriggersHideThem) {
    NewPlayer h("tutorial-wired");
    // No Ask here: two seconds of play are enough for the game to launch a ball and ask for hint 0
    // itself.
    h.Seconds(2);
    EXPECT_EQ(h.Tutorial().lastMonologID, 0) << "a launched ball asks for the swiping hand";
    EXPECT_EQ(h.HandState(), "Swipe");
    ASSERT_TRUE(h.Tutorial().SpeechShown());
    h.Tutorial().HideTutorial(TutorialType::Fullscreen);
    h.Lane(0).ThrowBall(0.2f);
    EXPECT_EQ(h.HandState(), "Idle") << "the first throw hides it";

    ProjectApp::GameController& game = h.Game();
    game.Coins = Quillon::BigInteger(1000);
    // Writing Coins directly tells nobody, so the event is raised by hand to make the game look
    // for an affordable upgrade.
    game.OnChangeCoins.Invoke();
    EXPECT_EQ(h.Tutorial().lastMonologID, 1) << "a usable upgrade asks for the tapping hand";
    EXPECT_EQ(h.HandState(), "TapInverse");
    h.Tutorial().HideTutorial(TutorialType::Fullscreen);
    h.Lane(0).UpgradeLevel(Storage::UpgradeType::Reward);
    EXPECT_EQ(h.HandState(), "Idle") << "a bought upgrade hides it";

    game.CurrentProgress = game.NeedProgress(game.Level());
    // The level-up hint is asked for while the HUD refreshes, so the full bar has no effect on the
    // tutorial until this call.
    h.parts.hud->UpdateGameInterface();
    EXPECT_EQ(h.Tutorial().lastMonologID, 2) << "a full bar at level 0 points at the level-up button";
    h.Tutorial().HideTutorial(TutorialType::Fullscreen);
    h.parts.hud->ShowLevelUp();
    EXPECT_EQ(h.Tutorial().lastMonologID, -1) << "the level-up window hides it";
}

} // namespace
