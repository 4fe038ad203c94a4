// The HUD: the level-up window's bonus, its ways out and its celebration, praise labels, the
// settings window, the invite code, the rate-us answers and the app pauses an ad causes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "config/localisation/TranslatorTools.h"
#include "engine/Transform.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/dev/DevCommands.h"
#include "game/dev/ScriptRunner.h"
#include "game/scene/ConnectionIndicator.h"
#include "gameplay/Level.h"
#include "net/WSNetMgr.h"
#include "numbers/BigIntExtension.h"
#include "platform/AdOverlay.h"
#include "platform/LocalNotifications.h"
#include "platform/RateUsDialog.h"
#include "storage/StorageKeys.h"
#include "support/AdsPlatform.h"
#include "support/GameHarness.h"
#include "support/MuteGuard.h"
#include "ui/Interface.h"
#include "ui/xVibration.h"

namespace {

using ProjectApp::GameController;
using ProjectApp::Interface;
using ProjectApp::RateUsMessageState;
using Quillon::BigInteger;
using TestSupport::AdsPlatform;

// Samples both sides of each change of rule. Up to level 6 it is 5 times the square of level + 1,
// as 5 x 7 x 7 = 245; from 7 to 13 the cube, as 5 x 8 x 8 x 8 = 2560. Then it is half of the
// previous level's needed progress, and at level 25 a third.
TEST(LevelUpBonus, PowersUpToLevelThirteenThenAShareOfTheLastLevelsProgress) {
    struct Case {
        int level;
        BigInteger bonus;
    };
    const Case cases[] = {
        {0, BigInteger(5)},
        {6, BigInteger(245)},
        {7, BigInteger(2560)},
        {13, BigInteger(13720)},
        {14, GameController::NeedProgressOf(13) / BigInteger(2)},
        {24, GameController::NeedProgressOf(23) / BigInteger(2)},
        {25, GameController::NeedProgressOf(24) / BigInteger(3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Interface::LevelUpBonusOf(c.level), c.bonus) << "level " << c.level;
}

// A harness with a fake ad platform on it, started before each test and again by the tests that
// loop over cases. The tests call the HUD's methods directly and let frames run where a delay or
// an ad has to pass.
class HudTest : public ::testing::Test {
protected:
    std::optional<GameTest::GameHarness> h;
    std::optional<AdsPlatform> ads;

    // Each call begins with an empty store, filled by prepare if given, so a case does not see the
    // coins or the level of the one before. The ad platform is torn down first and built last
    // because it uses the harness's runtime.
    void Start(const std::function<void(Engine::KeyValueStore&)>& prepare = {}) {
        ads.reset();
        h.reset();
        AdsPlatform::ResetAds();
        h.emplace(::testing::UnitTest::GetInstance()->current_test_info()->name(), true, prepare);
        ads.emplace(h->Rt(), h->root / "data");
        // Lets the scene run its first frames, so the tests meet a HUD that is already set up.
        h->Seconds(0.1f);
    }
    void SetUp() override { Start(); }
    void TearDown() override {
        ads.reset();
        h.reset();
    }
    Interface& Hud() { return *h->parts.hud; }
    GameController& Game() { return h->Game(); }
    bool WindowOpen() { return Hud().LevelUpWindow->ActiveSelf(); }
    // Gives just the coins that the level still lacks. They raise the balance as well as the
    // progress, so a test that measures a payment must read the balance after this call.
    void FillBar() {
        Hud().AddCoins(Game().NeedProgress(-1) - Game().CurrentProgress);
        ASSERT_TRUE(Hud().LevelUpReady());
    }
    // Without a connection no interstitial is shown, and closing the level-up window pays in the
    // same call. Tests use this to get past the ad.
    void Offline() {
        h->Rt().GetApplication().SetInternetReachability(Engine::NetworkReachability::NotReachable);
    }
    // The ad on screen plays to its end.
    void PlayAd(Platform::AdOverlay::Kind kind, float seconds) {
        // The ad needs a moment to appear after it was asked for. On return it has left the
        // screen, but the close delay and any reward delay are still to come, and the caller has
        // to wait for them.
        h->Seconds(0.05f);
        ASSERT_NE(ads->Showing(), nullptr) << "no ad on screen";
        EXPECT_EQ(ads->Showing()->GetKind(), kind);
        h->Seconds(seconds + 0.1f);
        ASSERT_EQ(ads->Showing(), nullptr);
    }
    // The fallback text tells a key that was not stored from one stored empty.
    std::string Stored(const std::string& key) { return h->Rt().Store().GetString(key, "none"); }
};

TEST_F(HudTest, TheWindowPaysItsBonusOnceByCloseInterstitialOrTripledByVideo) {
    using Kind = Platform::AdOverlay::Kind;
    enum class Way { Close, CloseOffline, Video, VideoThenCloseOffline };
    struct Case {
        const char* name;
        Way way;
        std::int64_t paid;
    };
    // One window, four ways out. Whichever is taken the level rises once, and the bonus of 5 is
    // paid once, or as 15 by the video.
    const Case cases[] = {
        {"close: the interstitial, then the bonus", Way::Close, 5},
        {"close offline: the bonus at once", Way::CloseOffline, 5},
        {"video: three times the bonus", Way::Video, 15},
        {"closed while the video's reward waits: the video pays nothing", Way::VideoThenCloseOffline, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        FillBar();
        const BigInteger before = Game().Coins;
        Hud().ShowLevelUp();
        ASSERT_TRUE(WindowOpen());
        EXPECT_EQ(Hud().LevelUpBonusLabel->Text(), "5");
        switch (c.way) {
        case Way::Close:
            Hud().CloseLevelUp();
            // Closing the window only asks for the interstitial here. The level, and with it the
            // bonus, must wait until the ad has gone and its close delay has passed.
            EXPECT_EQ(Game().Level(), 0) << "paid before the interstitial";
            PlayAd(Kind::Interstitial, AdsPlatform::InterstitialSeconds);
            h->Seconds(ProjectApp::AdsController::CloseDelay + 0.1f);
            break;
        case Way::CloseOffline:
            Offline();
            Hud().CloseLevelUp();
            EXPECT_EQ(ads->Showing(), nullptr);
            break;
        case Way::Video:
            Hud().WatchAdForLevelUp();
            PlayAd(Kind::RewardedVideo, AdsPlatform::VideoSeconds);
            // A reward waits twice, for the ad's close delay and then for its own, so both are
            // added up before the coins are checked.
            h->Seconds(ProjectApp::AdsController::CloseDelay + Interface::RewardDelay + 0.1f);
            break;
        // The video has ended but its reward is still waiting when the window is closed offline,
        // which pays 5 at once. A second level-up is then made ready, so that a late reward which
        // still acted would have something to collect or triple.
        case Way::VideoThenCloseOffline:
            Hud().WatchAdForLevelUp();
            PlayAd(Kind::RewardedVideo, AdsPlatform::VideoSeconds);
            Offline();
            Hud().CloseLevelUp();
            EXPECT_EQ(Game().Coins - before, BigInteger(5));
            // The next level-up is already full when the video's reward arrives.
            FillBar();
            Hud().ShowLevelUp();
            h->Seconds(ProjectApp::AdsController::CloseDelay + Interface::RewardDelay + 0.1f);
            // Still 1, because the second window is open and unpaid, and its bonus must be the
            // plain one for level 1.
            EXPECT_EQ(Game().Level(), 1) << "the late reward collected the next level-up";
            EXPECT_EQ(Hud().levelUpBonus, Interface::LevelUpBonusOf(1)) << "the late reward tripled it";
            // The first bonus left the progress at 0, so the progress now is just what the second
            // FillBar added. Taking it off leaves the first window's payment in the balance to
            // compare.
            Game().Coins -= Game().CurrentProgress; // what FillBar added
            break;
        }
        EXPECT_EQ(Game().Coins - before, BigInteger(c.paid));
        EXPECT_EQ(Game().Level(), 1);
        h->Seconds(0.3f);
        // In the last case the second window is still open with its own bonus, so these checks do
        // not apply to it.
        if (c.way != Way::VideoThenCloseOffline) {
            EXPECT_FALSE(WindowOpen());
            EXPECT_EQ(Game().CurrentProgress, BigInteger(0)) << "the bonus is no progress";
            EXPECT_EQ(Hud().levelUpBonus, BigInteger(0));
        }
    }
}

// The window's children are drawn in sibling order. Effects placed before the panel appear over
// the shade but under the panel, and they must be children of the window to belong to it.
TEST_F(HudTest, TheCelebrationPlaysBetweenTheWindowsShadeAndPanelWhileTheWindowIsOpen) {
    FillBar();
    ASSERT_FALSE(Hud().LevelUpEffects.empty());
    Engine::Transform& window = Hud().LevelUpWindow->GetTransform();
    Engine::Transform* panel = window.Find("Panel");
    ASSERT_NE(panel, nullptr);
    for (Engine::ParticleEffect* effect : Hud().LevelUpEffects) {
        SCOPED_TRACE(effect->GameObject().Name());
        EXPECT_EQ(effect->GetTransform().Parent(), &window);
        EXPECT_LT(effect->GetTransform().GetSiblingIndex(), panel->GetSiblingIndex())
            << "drawn over the panel";
        EXPECT_TRUE(effect->InUI());
        // Inactive while the window is closed; opening it switches them on after
        // LevelUpEffectDelay.
        EXPECT_FALSE(effect->GameObject().ActiveSelf());
    }
    Hud().ShowLevelUp();
    h->Seconds(Interface::LevelUpEffectDelay + 0.1f);
    for (Engine::ParticleEffect* effect : Hud().LevelUpEffects) {
        SCOPED_TRACE(effect->GameObject().Name());
        EXPECT_TRUE(effect->GameObject().ActiveInHierarchy());
        EXPECT_TRUE(effect->IsAlive());
    }
    // Offline, the close takes effect at once, so the effects are checked without running another
    // frame. None may go on playing after its window.
    Offline();
    Hud().CloseLevelUp();
    for (Engine::ParticleEffect* effect : Hud().LevelUpEffects)
        EXPECT_FALSE(effect->GameObject().ActiveSelf()) << effect->GameObject().Name();
}

TEST_F(HudTest, APraiseLabelIsRefusedWhileOneLivesOrWhenTheLaneIsFaster) {
    Engine::Transform& root = *Hud().PraiseLabelsRoot;
    ProjectApp::Level& lane = h->Lane(0);
    // Praise is given at the base speed of 1. The first half of the test depends on this, since a
    // faster lane would be refused for another reason.
    ASSERT_EQ(lane.GetUpgradeParam(Storage::UpgradeType::Speed), 1.0f);
    Hud().ShowFlyLabel(lane, false);
    ASSERT_EQ(root.ChildCount(), 1);
    // The first label has 0.2 seconds left, so a second one is refused. After 0.3 more it is gone
    // and the next is accepted.
    h->Seconds(Interface::PraiseLifetime - 0.2f);
    Hud().ShowFlyLabel(lane, true);
    EXPECT_EQ(root.ChildCount(), 1) << "two praise labels at once";
    h->Seconds(0.3f);
    EXPECT_EQ(root.ChildCount(), 0);
    Hud().ShowFlyLabel(lane, true);
    EXPECT_EQ(root.ChildCount(), 1) << "the next one after the first is gone";
    // The last label must have expired before the speed is raised. Otherwise the refusal below
    // could come from the label that still lives and not from the lane's speed.
    h->Seconds(Interface::PraiseLifetime + 0.1f);
    lane.SpeedUpgrade->SetValue(lane.SpeedUpgrade->Value() + 1);
    ASSERT_NE(lane.GetUpgradeParam(Storage::UpgradeType::Speed), 1.0f);
    Hud().ShowFlyLabel(lane, true);
    EXPECT_EQ(root.ChildCount(), 0) << "praised a faster lane";
}

TEST_F(HudTest, ScriptsCollectThroughTheCloseButtonsInterstitialOrTheVideo) {
    using Kind = Platform::AdOverlay::Kind;
    struct Case {
        const char* script;
        Kind ad;
        std::int64_t paid;
    };
    // The plain command goes through the close button and its interstitial, the x3 one through the
    // video. The kind of ad is checked as well as the amount, because a script that paid directly
    // would reach the same level.
    const Case cases[] = {{"levelup\n", Kind::Interstitial, 5}, {"levelup x3\n", Kind::RewardedVideo, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Start();
        FillBar();
        const BigInteger before = Game().Coins;
        std::istringstream in(c.script);
        auto& runner = h->Rt().GetScene().CreateObject("Script").AddComponent<ProjectApp::ScriptRunner>();
        runner.commands = ProjectApp::ScriptRunner::Parse(in);
        // A command that fails inside the runner is turned into a test failure with its own
        // message, which says more than the level not having changed.
        runner.onFailure = [](const std::string& message) { ADD_FAILURE() << message; };
        h->Seconds(ProjectApp::ScriptRunner::StartWithoutServer + 0.1f); // no server: it starts on its own
        std::optional<Kind> seen;
        // Runs for at most 400 x 0.02 = 8 seconds and stops as soon as the level has risen. The ad
        // is looked at in every step because it is gone again by the time the reward is paid.
        for (int step = 0; step < 400 && Game().Level() == 0; ++step) {
            if (ads->Showing()) seen = ads->Showing()->GetKind();
            h->Seconds(0.02f);
        }
        EXPECT_EQ(seen, c.ad);
        EXPECT_EQ(Game().Level(), 1);
        EXPECT_EQ(Game().Coins - before, BigInteger(c.paid));
        EXPECT_TRUE(runner.Finished());
    }
}

// An ad can pause the app just as leaving it does. The first half checks that such a pause leaves
// no trace, and the second that the same pause after the ad does save, so the first cannot pass
// merely because pausing does nothing.
TEST_F(HudTest, APauseWhileAnAdIsOnScreenNeitherSavesTheBoostClockNorSchedulesNotifications) {
    constexpr std::int64_t start = 1'700'000'000;
    // The boost has 300 seconds to run, and the last session was 600 seconds ago, which opens the
    // offline window. That window is closed first, so that the later check can tell whether the
    // return from the ad opened it again.
    Start([](Engine::KeyValueStore& store) {
        store.SetInt("CurrentLevel", 13);
        store.SetString("EndBoostTime", std::to_string(start + 300));
        store.SetString("LastSessionTime", std::to_string(start - 600));
    });
    ASSERT_TRUE(h->Map().InBoost);
    Hud().CloseOfflineIncome(); // the ten minutes away
    h->Seconds(0.3f);
    Hud().WatchAdForLevelUp(); // any video will do
    h->Seconds(0.05f);
    ASSERT_NE(ads->Showing(), nullptr);
    h->Rt().GetApplication().RaisePause(true);
    // Long enough to count as time away if the pause were taken for a real one, yet short enough
    // that the boost of 300 seconds still has 210 left for the second half.
    h->clock.AdvanceSeconds(90);
    h->Rt().GetApplication().RaisePause(false);
    EXPECT_EQ(Hud().exitTime->Value(), 0);
    EXPECT_EQ(Hud().leftBoostTime->Value(), 0);
    // The stored time is still the one prepared above, so neither the pause nor the resume has
    // written it.
    EXPECT_EQ(Stored("LastSessionTime"), std::to_string(start - 600)) << "the session was stamped";
    EXPECT_TRUE(Platform::LocalNotifications::Pending().empty());
    EXPECT_FALSE(Hud().OfflineEarning->ActiveSelf()) << "the return from an ad is no return from away";

    h->Seconds(AdsPlatform::VideoSeconds + ProjectApp::AdsController::CloseDelay + 0.2f);
    // The pause below is told from the first one by the ad being closed, so this must hold before
    // it is raised.
    ASSERT_TRUE(ProjectApp::AdsController::AdClosed);
    h->Rt().GetApplication().RaisePause(true);
    EXPECT_EQ(Hud().exitTime->Value(), Interface::Now());
    EXPECT_GT(Hud().leftBoostTime->Value(), 0);
    // One notification is scheduled for each text.
    EXPECT_EQ(Platform::LocalNotifications::Pending().size(), Hud().NotificationsTexts.size());
}

// The balance on the HUD is the balance, in the same frame as each way coins are spent or paid.
TEST_F(HudTest, TheCoinLabelsFollowEverySpendAndPaymentAtOnce) {
    using ProjectApp::Level;
    using Storage::UpgradeType;
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The cases run in this order in one game, without a new start between them. The purchases
    // come first and share the starting coins; the payments then set their amounts by hand instead
    // of going through an offer or time away.
    const Case cases[] = {
        {"a lane bought", [this] { h->Lane(1).BuyLine(); }},
        {"a speed upgrade", [this] { h->Lane(0).UpgradeLevel(UpgradeType::Speed); }},
        {"a reward upgrade", [this] { h->Lane(0).UpgradeLevel(UpgradeType::Reward); }},
        {"a count upgrade", [this] { h->Lane(0).UpgradeLevel(UpgradeType::Count); }},
        {"the bonus cup",
         [this] {
             Hud().bonusCoins = BigInteger(700);
             Hud().CloseBonusWindow();
         }},
        {"offline income",
         [this] {
             Hud().offlineEarningCoins = BigInteger(900);
             Hud().CloseOfflineIncome();
         }},
        {"a level-up",
         [this] {
             FillBar();
             Hud().ShowLevelUp();
             Hud().GetLevelUpReward();
         }},
    };
    // Level values count from zero, so 4 is the level 5 that the lane's lock asks for. The event
    // is raised by hand so that its listeners act on the new level before the lane is bought.
    Game().CurrentLevel->SetValue(4); // lane 2 can be bought
    Game().OnChangeLevel.Invoke();
    Game().ChangeCoins(BigInteger(4536));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BigInteger before = Game().Coins;
        c.change();
        // A purchase that was refused would leave the labels right without proving anything, so
        // each case has to move the balance.
        ASSERT_NE(Game().Coins, before);
        // No frame runs between the change and these checks, so a label refreshed by a later
        // update would fail. Both forms are compared, the full number and the shortened one.
        EXPECT_EQ(Hud().GameClearCoins->Text(), Game().Coins.ToString());
        EXPECT_EQ(Hud().GameRoundedCoins->Text(), Quillon::BigIntExtension::ToEString(Game().Coins, 4));
    }
}

// A language switch redraws what is on screen at once: the open settings window, the HUD's
// buttons, a locked lane's level, the connection line; and back again.
TEST_F(HudTest, ALanguageSwitchRedrawsTheOpenTexts) {
    using ProjectApp::TranslatorTools;
    Hud().DrawSettings();
    ASSERT_TRUE(Hud().SettingsWindow->ActiveSelf());
    h->Seconds(0.1f);
    // A missing object gives a text that names its path, so a renamed widget shows up as a
    // readable mismatch.
    auto text = [](Engine::SceneObject& root, const char* path) {
        Engine::Transform* t = root.GetTransform().Find(path);
        return t ? t->Object().GetComponent<Engine::Label>()->Text() : std::string("(no ") + path + ")";
    };
    Engine::SceneObject& settings = *Hud().SettingsWindow;
    Engine::SceneObject& levelUp = Hud().GameLevelUp->GameObject();
    const auto indicators = Hud().GetComponentsInChildren<ProjectApp::ConnectionIndicator>(true);
    ASSERT_EQ(indicators.size(), 1u);
    const ProjectApp::ConnectionIndicator* indicator = indicators.front();
    struct Case {
        const char* language;
        const char* title;
        const char* sound;
        const char* ok;
        const char* levelUp;
        const char* lock;
        const char* online;
    };
    // Chinese comes first and English second, so the second case also proves that texts already
    // redrawn once change back.
    const Case cases[] = {
        {"zh", "设置", "声音", "好的", "升级！", "等级 5", "在线"},
        {"en", "Settings", "Sound", "OK", "Level up!", "Level 5", "Online"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ProjectApp::DevCommands::Language(c.language);
        EXPECT_EQ(text(settings, "Panel/Title"), c.title);
        EXPECT_EQ(text(settings, "Panel/soundSwitch/Caption"), c.sound);
        EXPECT_EQ(text(settings, "Panel/Ok/Text"), c.ok);
        EXPECT_EQ(text(levelUp, "Text"), c.levelUp);
        EXPECT_EQ(h->Lane(1).LockLevelLabel->Text(), c.lock);
        // The other texts are checked right after the switch. The connection line gets one frame
        // first, because it is redrawn from the frame update.
        h->Seconds(GameTest::GameHarness::Frame);
        // The expected line is derived from the connection state of the moment, so the test does
        // not depend on a server. The online wording is checked apart from it, through the status
        // that StatusText gives when its second argument is true.
        const auto status = ProjectApp::ConnectionIndicator::StatusText(
            Quillon::WSNetMgr::HasInstance() ? Quillon::WSNetMgr::Instance().State()
                                             : Quillon::WSNetState::None,
            false);
        EXPECT_EQ(indicator->Status(), TranslatorTools::GetTranslate(status.key));
        EXPECT_EQ(TranslatorTools::GetTranslate(
                      ProjectApp::ConnectionIndicator::StatusText(Quillon::WSNetState::None, true).key),
                  c.online);
    }
}

TEST_F(HudTest, SettingsSwitchSoundAndVibrationAndShowWhichIsOn) {
    // Mute and vibration are static and outlive the harness, so both are guarded here to keep the
    // switches from reaching into other tests.
    TestSupport::MuteGuard mute;
    TestSupport::Restorer<bool> vibro{ProjectApp::xVibration::VibroOn};
    Hud().DrawSettings();
    ASSERT_TRUE(Hud().SettingsWindow->ActiveSelf());
    // All four indicators are compared as one value, which also catches a switch that lights both
    // of its indicators or neither, or that changes the other pair.
    struct Shown {
        bool soundOn, soundOff, vibroOn, vibroOff;
        bool operator==(const Shown&) const = default;
    };
    auto shown = [&] {
        return Shown{Hud().SoundOnIndicator->ActiveSelf(), Hud().SoundOffIndicator->ActiveSelf(),
                     Hud().VibroOnIndicator->ActiveSelf(), Hud().VibroOffIndicator->ActiveSelf()};
    };
    EXPECT_EQ(shown(), (Shown{true, false, true, false}));
    Hud().ChangeVibro();
    EXPECT_EQ(shown(), (Shown{true, false, false, true}));
    EXPECT_FALSE(ProjectApp::xVibration::VibroOn);
    // The fallback of -1 shows that the 0 was really written and is not just a missing key.
    EXPECT_EQ(h->Rt().Store().GetInt("VibroOn", -1), 0);
    Hud().ChangeSound();
    EXPECT_EQ(shown(), (Shown{false, true, false, true}));
    EXPECT_TRUE(Engine::MusicPlayer::Muted());
    EXPECT_EQ(h->Rt().Store().GetInt("SoundOn", -1), 0);
    Hud().ChangeVibro();
    Hud().ChangeSound();
    EXPECT_EQ(shown(), (Shown{true, false, true, false}));
    EXPECT_TRUE(ProjectApp::xVibration::VibroOn);
    EXPECT_FALSE(Engine::MusicPlayer::Muted());
    // The same call opens and closes the window, depending on whether it is showing.
    Hud().DrawSettings();
    EXPECT_FALSE(Hud().SettingsWindow->ActiveSelf());
}

TEST_F(HudTest, AStoredInviteCodeShowsBeforeLoginAndNoneShowsWithoutOne) {
    // The game started by SetUp has no stored code and so serves as the case without one. The
    // second start puts a code in the store before the HUD is built.
    EXPECT_FALSE(Hud().InviteCodeMaskLabel->GameObject().ActiveSelf());
    Start([](Engine::KeyValueStore& store) { store.SetString(Interface::INVITE_KEY, "PV7Q2"); });
    EXPECT_TRUE(Hud().InviteCodeMaskLabel->GameObject().ActiveSelf());
    EXPECT_EQ(Hud().InviteCodeMaskLabel->Text(), "PV7Q2");
}

TEST_F(HudTest, RateUsAnswersEndThePromptsAsEachAskerSays) {
    using Answer = Platform::RateUsAnswer;
    namespace Keys = Tolvix::Saves;
    struct Case {
        const char* name;
        bool lane;
        Answer answer;
        int stored; // "RateUsLevel" afterwards
    };
    // A stored -1 means that no more prompts follow. Answering later keeps the default level when
    // the first card asked, but ends the prompts when a lane asked.
    const Case cases[] = {
        {"first card, rated", false, Answer::Rated, -1},
        {"first card, declined", false, Answer::Declined, -1},
        {"first card, later", false, Answer::Remind, Keys::StorageKeys::RateUsLevelDefault},
        {"lane, later", true, Answer::Remind, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog is static and does not go away with the harness, so it is cleared before each
        // case and once more after the last, for the tests that follow.
        Platform::RateUsDialog::Reset();
        Start();
        if (c.lane) {
            ProjectApp::Level& lane = h->Lane(Keys::StorageKeys::RateUsLevelDefault);
            lane.ShowRateUs();
            lane.ShowRateUs(); // a second ball while the dialog is up asks nothing more
            EXPECT_EQ(Platform::RateUsDialog::CallbackCount(), 1u);
        } else {
            ProjectApp::RateUs::Show(&Interface::RateUsResult);
        }
        ASSERT_NE(Platform::RateUsDialog::Current(), nullptr);
        Platform::RateUsDialog::Current()->Press(c.answer);
        // The default is also the fallback of this read, so for the first card's later answer a
        // key left unset and one holding the default count as the same.
        EXPECT_EQ(
            h->Rt().Store().GetInt(Keys::StorageKeys::RateUsLevel, Keys::StorageKeys::RateUsLevelDefault),
            c.stored);
    }
    Platform::RateUsDialog::Reset();
}

} // namespace
