// Nothing covers a control a player needs, in every window state a script can reach, at the
// default window and at the design size.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/SceneObject.h"
#include "engine/anim/Animator.h"
#include "engine/render/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/WindowStack.h"
#include "game/dev/DebugWindow.h"
#include "game/dev/DevCommands.h"
#include "gameplay/LaneStackScroll.h"
#include "gameplay/Level.h"
#include "gameplay/MapController.h"
#include "gameplay/SkittleSet.h"
#include "platform/RateUsDialog.h"
#include "rewards/GpCardHud.h"
#include "support/AdsPlatform.h"
#include "support/GameHarness.h"
#include "support/LayoutProbe.h"
#include "ui/Interface.h"
#include "ui/RateUs.h"

namespace {

using ProjectApp::GpCardHud;
using ProjectApp::Interface;
using TestSupport::AdsPlatform;

constexpr Engine::Vector2 WindowSizes[] = {{540, 960}, {1080, 1920}};

class LayoutTest : public ::testing::Test {
protected:
    std::optional<GameTest::GameHarness> h;
    std::optional<AdsPlatform> ads;

    void SetUp() override {
        AdsPlatform::ResetAds();
        h.emplace(Name(), true, [](Engine::KeyValueStore& store) {
            // A few lanes of a game under way, with their upgrades bought.
            for (int lane = 1; lane <= 2; ++lane) {
                store.SetInt("Level_" + std::to_string(lane) + "_buyed", 1);
                store.SetInt("Level_" + std::to_string(lane) + "_CountUpgrade", 4);
            }
        });
        ads.emplace(h->Rt(), h->root / "data");
        h->Seconds(0.2f);
        Platform::RateUsDialog::Reset();
    }
    void TearDown() override {
        Platform::RateUsDialog::Reset();
        ads.reset();
        h.reset();
    }
    static std::string Name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
    Interface& Hud() { return *h->parts.hud; }
    GpCardHud& Cards() { return *GpCardHud::Instance; }
    void WatchVideo() {
        h->Seconds(0.05f);
        ASSERT_NE(ads->Showing(), nullptr) << "no video on screen";
        h->Seconds(AdsPlatform::VideoSeconds + 0.1f);
        h->Seconds(Interface::RewardDelay * 2 + 0.1f);
    }
    // The stack at rest, scrolled up by whole lanes from the bottom (the stack stops where it is
    // let go; between rests a lane's buttons pass under the side modules as the lanes move).
    void Rest(int lanesUp) {
        AnswerRating();
        constexpr float screenHalf = Engine::Display::kDesignHeight / 2.0f / 100.0f; // world units
        h->parts.stack->CenterOn(static_cast<float>(lanesUp) * ProjectApp::MapController::LaneHeight +
                                 screenHalf);
        h->Seconds(0.3f);
    }
    // The rating prompt a lane's ball brings up is answered, so that the lanes are looked at.
    void AnswerRating() {
        if (Platform::RateUsDialog* prompt = Platform::RateUsDialog::Current())
            prompt->Press(Platform::RateUsAnswer::Declined);
        h->Seconds(0.2f);
    }
    void Top() {
        AnswerRating();
        h->parts.stack->CenterOn(1e9f); // as far up as the stack goes
        h->Seconds(0.3f);
    }
    // The cash side as a player with cash rewards on sees it: the pill, and the floating card.
    void ShowCashSide() {
        Cards().GpCardGo->SetActive(true);
        Cards().GpCardPropGo->SetActive(true);
    }

    // Every overlap on screen now, at both window sizes; the throwers and the "coming soon" sign
    // count as controls beside the buttons.
    void ExpectClear(const std::string& state) {
        for (Engine::Vector2 size : WindowSizes) {
            GameTest::LayoutProbe probe(*h->layer, size);
            const Engine::ScreenRect bar =
                Hud().GameRoundedCoins->GetComponentInParent<Engine::Image>()->Rect().Rect();
            probe.SetViewport({0, 0, bar.width, bar.y});
            for (ProjectApp::Level* lane : h->Map().AllLevels)
                if (lane->Bought() && lane->HumanAnimator)
                    probe.AddWorldControl(lane->HumanAnimator->GameObject(),
                                          "thrower of lane " + std::to_string(lane->MyLevel),
                                          &lane->FloorButtons->GetTransform().Parent()->Object());
            if (Engine::SceneObject* sign = h->Rt().GetScene().FindPath("Lanes/Scroll/Content/SoonPlate"))
                probe.AddControl(*sign);
            if (Engine::SceneObject* hands = h->Rt().GetScene().FindPath("TutorialController/Hands"))
                probe.Ignore(*hands); // a hint points at its control
            const auto findings = probe.Findings();
            EXPECT_TRUE(findings.empty()) << state << " at " << size.x << " x " << size.y << ":\n"
                                          << GameTest::LayoutProbe::Describe(findings);
        }
    }
};

TEST_F(LayoutTest, TheLaneStackAndItsSideModulesLeaveEveryControlClear) {
    ShowCashSide();
    Rest(0);
    ExpectClear("bottom of the stack, three lanes, with the cash pill and the floating card");
    Hud().ShowRushButton();
    Hud().ShowBombButton();
    Hud().ShowBonusButton();
    h->Seconds(0.3f);
    ExpectClear("bottom, three offers");
    h->Seconds(9.0f); // the offers run out

    ProjectApp::DevCommands::AddLevels(60);
    ProjectApp::DevCommands::AddCoins(Quillon::BigInteger("100000000000000000000"));
    ProjectApp::DevCommands::UnlockLanes();
    ProjectApp::DevCommands::UnlockLanes();
    h->Seconds(1.0f);
    const int lanes = static_cast<int>(h->Map().AllLevels.size());
    Rest(0);
    ExpectClear("bottom of the stack, every lane bought");
    Rest(lanes / 2);
    ExpectClear("middle of the stack");
    Top();
    ExpectClear("top of the stack");

    Hud().WatchAdForBoost();
    ASSERT_NO_FATAL_FAILURE(WatchVideo());
    Hud().ShowRushButton();
    Hud().PickRushBarrel();
    ASSERT_NO_FATAL_FAILURE(WatchVideo());
    Hud().ShowBombButton();
    Hud().PickBombBonus();
    ASSERT_NO_FATAL_FAILURE(WatchVideo());
    Hud().ShowBonusButton();
    h->Seconds(0.3f);
    Rest(0);
    ExpectClear("x2, rush and bomb running, a cup offered, at the bottom");
    Rest(lanes / 2);
    ExpectClear("x2, rush and bomb running, a cup offered, in the middle");
    Top();
    ExpectClear("x2, rush and bomb running, a cup offered, at the top");
}

TEST_F(LayoutTest, BombHitsPayInLabelsThatStayApart) {
    Hud().ShowBombButton();
    Hud().PickBombBonus();
    ASSERT_NO_FATAL_FAILURE(WatchVideo());
    h->Show(1);
    ProjectApp::Level& lane = h->Lane(1);
    bool seen = false;
    lane.ThrowBall(0.3f);
    // Every frame while the hit's labels fly.
    for (int frame = 0; frame < 240; ++frame) {
        h->Rt().Step(GameTest::GameHarness::Frame);
        int flying = 0;
        for (int i = 0; i < Hud().FlyLabelRoot->ChildCount(); ++i)
            flying += Hud().FlyLabelRoot->GetChild(i).Object().ActiveSelf() ? 1 : 0;
        if (flying < 2) continue;
        seen = true;
        GameTest::LayoutProbe probe(*h->layer, WindowSizes[0]);
        probe.Ignore(*h->Rt().GetScene().FindPath("TutorialController/Hands"));
        const auto findings = probe.Findings();
        ASSERT_TRUE(findings.empty()) << "frame " << frame << ":\n"
                                      << GameTest::LayoutProbe::Describe(findings);
    }
    EXPECT_TRUE(seen) << "no two labels flew at once";
}

TEST_F(LayoutTest, EveryWindowOfTheGameKeepsItsOwnControlsClear) {
    h->Show(0);
    struct State {
        const char* name;
        std::function<void()> open, close;
    };
    Engine::WindowStack& cardStack = *Cards().windowStack;
    ProjectApp::DebugWindow* debug =
        h->Rt().GetScene().FindPath("HUD/DebugWindow", true)->GetComponent<ProjectApp::DebugWindow>();
    ASSERT_NE(debug, nullptr);
    const State states[] = {
        {"level-up", [&] { Hud().OpenWindow(*Hud().LevelUpWindow); },
         [&] { Interface::HideWindow(*Hud().LevelUpWindow); }},
        {"offline income", [&] { Hud().OpenWindow(*Hud().OfflineEarning); },
         [&] { Interface::HideWindow(*Hud().OfflineEarning); }},
        {"bonus", [&] { Hud().OpenWindow(*Hud().BonusWindow); },
         [&] { Interface::HideWindow(*Hud().BonusWindow); }},
        {"settings", [&] { Hud().DrawSettings(); }, [&] { Hud().DrawSettings(); }},
        {"rate-us", [] { ProjectApp::RateUs::Show(&Interface::RateUsResult); },
         [] { Platform::RateUsDialog::Current()->Press(Platform::RateUsAnswer::Declined); }},
        {"cash card", [&] { cardStack.Open(*Cards().GpCardRewardWindow); },
         [&] { cardStack.Hide(*Cards().GpCardRewardWindow); }},
        {"developer window", [&] { debug->Toggle(); }, [&] { debug->Toggle(); }},
    };
    for (const State& s : states) {
        s.open();
        h->Seconds(0.7f);
        ExpectClear(s.name);
        s.close();
        h->Seconds(0.7f);
    }
}

} // namespace
