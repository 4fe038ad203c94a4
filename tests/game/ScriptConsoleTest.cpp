#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "appmsg/CtrlMsg.h"
#include "engine/media/Media.h"
#include "engine/ui/Label.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "game/dev/DebugWindow.h"
#include "game/dev/DevCommands.h"
#include "game/dev/ScriptRunner.h"
#include "platform/AdOverlay.h"
#include "support/AdsPlatform.h"
#include "support/GameHarness.h"
#include "ui/Interface.h"

namespace {

using ProjectApp::ScriptRunner;
using TestSupport::AdsPlatform;

constexpr const char* LevelUpButton = "HUD/TopBar/LevelUp";
constexpr const char* CollectButton = "[HudWindows]/LevelUpWindow/Panel/Collect";
constexpr const char* BoostButton = "HUD/Boost/Button";
constexpr const char* CupButton = "HUD/cupButton";
// Ends in a slash because the tests append a button's name to it.
constexpr const char* AdsPanel = "[DebugWindow]/AdsPanel/";

// The game scene with ads that play for a second and reload at once, and developer scripts run
// on it the way `pinvale --script` runs them.
class ScriptConsoleTest : public ::testing::Test {
protected:
    struct Outcome {
        std::vector<nlohmann::json> states; // the `state` lines, in order
        // Empty as long as no line failed; Run leaves its frame loop once this is filled.
        std::string failure;
    };

    std::optional<GameTest::GameHarness> h;
    // Built from the harness's runtime, so it is made after h and dropped before it.
    std::optional<AdsPlatform> ads;

    void Start(const std::string& name) {
        ads.reset();
        h.reset();
        AdsPlatform::ResetAds();
        h.emplace(name);
        ads.emplace(h->Rt(), h->root / "data", true); // a debug channel: the DEV button is shown
        h->Seconds(2.1f);                             // the network is looked at every 2 s
    }
    void SetUp() override { Start(Name()); }
    void TearDown() override {
        ads.reset();
        h.reset();
    }
    static std::string Name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

    ProjectApp::Interface& Hud() { return *h->parts.hud; }
    // Adds just the coins still missing: with a need of 5 and 3 in the bar it adds 2.
    void FillTheBar() { Hud().AddCoins(h->Game().NeedProgress() - h->Game().CurrentProgress); }

    // Runs the script from the game's start until its last command was taken or a line failed.
    Outcome Run(const std::string& script) {
        std::istringstream in(script);
        auto& runner = h->Rt().GetScene().CreateObject("[Script]").AddComponent<ScriptRunner>();
        runner.commands = ScriptRunner::Parse(in);
        std::ostringstream out;
        // The runner keeps this pointer, and onFailure holds a reference to outcome. Both are
        // locals, so the runner has to be gone before Run returns.
        runner.out = &out;
        Outcome outcome;
        runner.onFailure = [&outcome](const std::string& message) { outcome.failure = message; };
        // Sent only after the runner is in the scene with its commands, output and failure handler
        // set, since this start sets the script going.
        Quillon::CtrlDispatcher::Instance().Dispatch(ProjectApp::CtrlMsg::Game_Start);
        // At most 1800 frames, so a script that never ends fails the expectation below instead of
        // hanging the suite.
        for (int frame = 0; frame < 60 * 30 && !runner.Finished() && outcome.failure.empty(); ++frame)
            h->Rt().Step(GameTest::GameHarness::Frame);
        EXPECT_TRUE(runner.Finished() || !outcome.failure.empty()) << "the script did not end";
        runner.GameObject().SetActive(false); // as the game's exit would, nothing more runs
        Engine::Destroy(runner.GameObject());
        // One more frame lets the destruction finish while out and outcome still exist.
        h->Rt().Step(GameTest::GameHarness::Frame);
        std::istringstream lines(out.str());
        // A printed line that is not JSON makes parse throw, which fails the test.
        for (std::string line; std::getline(lines, line);)
            outcome.states.push_back(nlohmann::json::parse(line));
        return outcome;
    }

    // Both words must occur in the same message, at whatever depth, because the search is over its
    // dumped text. The quotes are part of the search, so a longer word such as "videos" does not
    // match.
    bool VideoImpressionSent() const {
        for (const nlohmann::json& m : ads->sent)
            if (m.dump().find("\"impression\"") != std::string::npos &&
                m.dump().find("\"video\"") != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(ScriptConsoleTest, ScriptedAdEndingsDecideWhetherABoostVideoPays) {
    struct Case {
        const char* ending;
        bool boosted;
    };
    for (const Case& c : {Case{"close-early", false}, Case{"complete", true}}) {
        SCOPED_TRACE(c.ending);
        // Replaces the game made by SetUp, so the boost won in one case cannot count in the next.
        // The ending in the name tells the cases apart.
        Start(Name() + "-" + c.ending);
        // The three seconds outlast the one-second video, so by the time Run returns the ad has
        // closed and its reward, if there is one, has been given.
        const Outcome run =
            Run(std::string("ads ") + c.ending + "\ntap " + BoostButton + "\nwait 3\nstate\n");
        ASSERT_EQ(run.failure, "");
        EXPECT_TRUE(VideoImpressionSent()) << "the video played through the ads controller";
        EXPECT_EQ(ads->Showing(), nullptr);
        EXPECT_EQ(h->Map().InBoost, c.boosted);
        EXPECT_EQ(Hud().countBoosts->Value(), c.boosted ? 1 : 0);
    }
}

TEST_F(ScriptConsoleTest, WithoutFillTheCupsInterstitialCallsBackAtOnce) {
    struct Case {
        const char* ending;
        nlohmann::json adAtTheTap;
        nlohmann::json windowsSoonAfter;
    };
    // A null ad means that none is showing. Without fill the window is already up at the second
    // state; with an interstitial playing it is not.
    const Case cases[] = {
        {"no-fill", nullptr, nlohmann::json::array({"BonusWindow"})},
        {"complete", "interstitial", nlohmann::json::array()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        Start(Name() + "-" + c.ending);
        auto& prefs = ProjectApp::PreferencesMgr::Instance();
        // The cup has to be on screen first, or the tap would fail the script.
        Hud().ShowBonusButton();
        // The count is compared as a difference, so the test does not depend on where it starts.
        const int used = prefs.UsePropTimes();
        // The window follows the callback after the reward delay: soon after the tap only when the
        // callback came at once.
        const Outcome run =
            Run(std::string("ads ") + c.ending + "\ntap " + CupButton + "\nstate\nwait 0.6\nstate\n");
        ASSERT_EQ(run.failure, "");
        ASSERT_EQ(run.states.size(), 2u);
        // The first state is taken right after the tap: no window is open in either case, only the
        // ad differs.
        EXPECT_EQ(run.states[0]["ad"], c.adAtTheTap);
        EXPECT_EQ(run.states[0]["windows"], nlohmann::json::array());
        EXPECT_EQ(run.states[1]["windows"], c.windowsSoonAfter);
        // Long enough for the interstitial to end and the reward delay to pass, so both cases
        // finish alike: one use counted and the bonus window open.
        h->Seconds(AdsPlatform::InterstitialSeconds + 1.5f);
        EXPECT_EQ(prefs.UsePropTimes() - used, 1) << "called back once the interstitial is over";
        EXPECT_TRUE(Hud().BonusWindow->ActiveSelf());
    }
}

TEST_F(ScriptConsoleTest, ATapClicksTheButtonThereAndStateShowsWindowsBonusAndLabels) {
    // An empty bar: the level-up button is disabled and the tap does nothing, as a click would.
    Outcome run = Run(std::string("tap ") + LevelUpButton + "\nstate\n");
    ASSERT_EQ(run.failure, "");
    ASSERT_EQ(run.states.size(), 1u);
    EXPECT_EQ(run.states[0]["windows"], nlohmann::json::array());
    EXPECT_EQ(run.states[0]["levelUpBonus"], "0");

    FillTheBar();
    run = Run(std::string("tap ") + LevelUpButton + "\nstate\n");
    ASSERT_EQ(run.failure, "");
    ASSERT_EQ(run.states.size(), 1u);
    // Refers into run.states, so it must not be used once run is assigned again below.
    const nlohmann::json& state = run.states[0];
    EXPECT_EQ(state["windows"], nlohmann::json::array({"LevelUpWindow"}));
    EXPECT_EQ(state["levelUpBonus"], "5");
    EXPECT_EQ(state["labels"]["levelUpBonus"], "5");
    EXPECT_EQ(state["labels"]["level"], "1");
    EXPECT_EQ(state["labels"]["coins"], state["coins"]);
    EXPECT_EQ(state["labels"]["clearCoins"], state["coins"]);

    // The labels' colour tags are not part of what they show.
    run = Run("add-coins 100000000000000000000\nstate\n");
    // The amount is 10^20. The short label keeps four digits, 1000 × 10^17, and the long one
    // sixteen, 10^15 × 10^5; the few coins already owned are too small to show in either.
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.states[0]["labels"]["coins"], "1000e17");
    EXPECT_EQ(run.states[0]["labels"]["clearCoins"], "1000000000000000e5");

    // The open window covers the boost button: the tap lands on the window, no video starts.
    run = Run(std::string("wait 0.5\ntap ") + BoostButton + "\nstate\n");
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(ads->Showing(), nullptr);
    EXPECT_FALSE(VideoImpressionSent());
}

// A pop-up that comes now and then is answered when it is up and passed over when it is not.
TEST_F(ScriptConsoleTest, ATapIfShownAnswersAWindowOnlyWhenItIsUp) {
    const std::string answer = std::string("tap ") + CollectButton + " if-shown\nwait 2\nstate\n";
    Outcome run = Run(answer);
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.states[0]["level"], 0);

    FillTheBar();
    Hud().ShowLevelUp();
    h->Seconds(0.5f);
    run = Run(answer);
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.states[0]["windows"], nlohmann::json::array()) << "the collect button closed the window";
    EXPECT_EQ(run.states[0]["level"], 1);

    std::istringstream bad(std::string("tap ") + CollectButton + " if-up\n");
    try {
        ScriptRunner::Parse(bad);
        ADD_FAILURE() << "a tap with a word other than if-shown was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "1: tap takes only \"if-shown\" after the path, not \"if-up\"");
    }
}

// A key from a script is held for one whole frame, as a keyboard's is, so that what reads it as
// held (the developer hotkeys) sees it. `fill-progress` fills the bar to the need, not beyond.
TEST_F(ScriptConsoleTest, KeysAreHeldAFrameAndFillProgressFillsTheBarOnce) {
    struct KeyWatch : Engine::Component {
        int held = 0, down = 0, up = 0;
        void Update() override {
            const Engine::Input& in = Engine::Media::TryCurrent()->GetInput();
            held += in.GetKey(Engine::Key::Space);
            down += in.GetKeyDown(Engine::Key::Space);
            up += in.GetKeyUp(Engine::Key::Space);
        }
    };
    auto& watch = h->Rt().GetScene().CreateObject("KeyWatch").AddComponent<KeyWatch>();
    ASSERT_EQ(Run("key space\nwait 0.5\n").failure, "");
    EXPECT_EQ(watch.held, 1);
    EXPECT_EQ(watch.down, 1);
    EXPECT_EQ(watch.up, 1);

    Start(Name() + "-fill");
    const Outcome run = Run("fill-progress\nfill-progress\nstate\n");
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.states[0]["progress"], run.states[0]["needProgress"]);
    EXPECT_TRUE(Hud().LevelUpReady());
}

// What --list-paths prints: each shown button once under a path a tap reaches, each lane's own,
// and what covers the buttons behind an open window.
TEST_F(ScriptConsoleTest, ListedPathsAreTappableAndSayWhatCoversThem) {
    ASSERT_EQ(Run("add-levels 9\nwait 0.5\n").failure, "");
    std::istringstream listed(ProjectApp::DevCommands::ListPaths());
    std::vector<std::string> lines;
    for (std::string line; std::getline(listed, line);)
        lines.push_back(line);
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("HUD/TopBar/Settings"));
    EXPECT_TRUE(has("Lanes/Scroll/Content/LaneControls0/FloorButtons/Speed"));
    EXPECT_TRUE(has("Lanes/Scroll/Content/LaneControls1/LockButtons/Buy"));
    EXPECT_TRUE(has("Lanes/Scroll/Content/LaneControls2/LockButtons/Buy"));
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("reaches another object"), std::string::npos) << line;

    ASSERT_EQ(Run("tap HUD/TopBar/Settings\nwait 0.5\n").failure, "");
    listed = std::istringstream(ProjectApp::DevCommands::ListPaths());
    lines.clear();
    for (std::string line; std::getline(listed, line);)
        lines.push_back(line);
    EXPECT_TRUE(has("[HudWindows]/SettingsWindow/Panel/Ok"));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("HUD/TopBar/LevelUp  (covered by ", 0) == 0;
    }));
}

TEST_F(ScriptConsoleTest, ABadTapStopsTheScriptAtItsLine) {
    struct Case {
        std::string script;
        std::string failure;
        std::size_t statesBefore;
    };
    const Case cases[] = {
        {"state\ntap HUD/Nowhere\nstate\n", "2: no object \"HUD/Nowhere\"", 1},
        {std::string("tap ") + CollectButton + "\nstate\n",
         std::string("1: \"") + CollectButton + "\" is not shown", 0},
        {"wait 0\n\ntap HUD/TopBar\nstate\n", "3: \"HUD/TopBar\" is no button", 0},
    };
    // The cases share one game; a failed script leaves nothing running, as Run destroys its
    // runner.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Outcome run = Run(c.script);
        EXPECT_EQ(run.failure, c.failure);
        EXPECT_EQ(run.states.size(), c.statesBefore) << "nothing after the bad line ran";
    }
}

// The DEV button is there when the channel says it is a debug one, whatever the build was
// packaged as.
TEST_F(ScriptConsoleTest, TheDevButtonFollowsTheChannelsDebugFlag) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug channel" : "release channel");
        ads.reset();
        h.reset();
        AdsPlatform::ResetAds();
        h.emplace(Name());
        ads.emplace(h->Rt(), h->root / "data", debug);
        h->Seconds(0.1f);
        Engine::SceneObject* button = h->Rt().GetScene().FindPath("HUD/DebugWindow/GMBtnGo", true);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->ActiveSelf(), debug);
    }
}

TEST_F(ScriptConsoleTest, TheDebugWindowShowsTheAdsOnDemandAndListsTheCallbacksNewestFirst) {
    const std::string panel = AdsPanel;
    Outcome run = Run("tap HUD/DebugWindow/GMBtnGo\ntap " + panel + "ShowVideo\nwait 1\nstate\n");
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.states[0]["windows"], nlohmann::json::array({"DebugWindow"}));
    auto* debug = h->Rt().GetScene().FindPath("HUD/DebugWindow")->GetComponent<ProjectApp::DebugWindow>();
    ASSERT_NE(debug, nullptr);
    // Cuts each line after its first " s  ", so only the event's text is compared and not what
    // stands before it. Returns fewer than n texts when the list is shorter.
    const auto newest = [debug](std::size_t n) {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < n && i < debug->Callbacks().size(); ++i)
            texts.push_back(debug->Callbacks()[i].substr(debug->Callbacks()[i].find(" s  ") + 4));
        return texts;
    };
    // Newest first, so the events happened from the bottom up: started, completed, closed, and
    // only then the reward.
    EXPECT_EQ(newest(4), (std::vector<std::string>{"reward callback ran", "rewarded video closed (wheel)",
                                                   "rewarded video completed (wheel)",
                                                   "rewarded video started (wheel)"}));

    run = Run("tap " + panel + "ToggleBanner\n");
    EXPECT_TRUE(Platform::VelmoraSdk::Instance().BannerShown());
    // The second toggle takes the banner down again. Without fill the interstitial's callback
    // still runs, but the video only reports that none is loaded: a reward callback would stand at
    // the top of the list.
    run = Run("tap " + panel + "ToggleBanner\nads no-fill\ntap " + panel + "ShowInterstitial\ntap " + panel +
              "ShowVideo\n");
    ASSERT_EQ(run.failure, "");
    EXPECT_FALSE(Platform::VelmoraSdk::Instance().BannerShown());
    EXPECT_EQ(newest(4), (std::vector<std::string>{"no rewarded video loaded", "interstitial callback ran",
                                                   "banner dismissed", "banner shown"}));

    // The open window covers the HUD: a tap on the boost button behind it starts no video.
    run = Run(std::string("ads complete\nwait 0.1\ntap ") + BoostButton + "\nstate\n");
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.states[0]["ad"], nullptr);
    EXPECT_EQ(run.states[0]["windows"], nlohmann::json::array({"DebugWindow"}));

    // Bounded, and on screen as kept.
    ASSERT_EQ(debug->Callbacks().size(), ProjectApp::DebugWindow::CallbackLines);
    // Each row is compared with the callback of the same index, which the size check above keeps
    // in range.
    for (std::size_t i = 0; i < debug->callbackRows.size(); ++i)
        EXPECT_EQ(debug->callbackRows[i]->Text(), debug->Callbacks()[i]);

    // Home closes it, as it opens it.
    run = Run("key home\nstate\n");
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.states[0]["windows"], nlohmann::json::array());
}

} // namespace

namespace {

// A script's `key` presses and lets go within one frame; the developer hotkeys see that press
// when they are on (a debug build, or the developer window's switch), and nothing when off.
TEST_F(ScriptConsoleTest, AScriptedKeyPressDrivesTheHotkeysOnlyWhenTheyAreOn) {
    const std::optional<bool> saved = ProjectApp::GameController::HotkeySwitch;
    struct Restore {
        std::optional<bool> value;
        ~Restore() { ProjectApp::GameController::HotkeySwitch = value; }
    } restore{saved};
    ProjectApp::GameController::HotkeySwitch = true;
    Outcome run = Run("state\nkey space\nstate\nkey return\nstate\n");
    ASSERT_EQ(run.failure, "");
    ASSERT_EQ(run.states.size(), 3u);
    const Quillon::BigInteger need(run.states[0]["needProgress"].get<std::string>());
    EXPECT_GE(Quillon::BigInteger(run.states[1]["progress"].get<std::string>()),
              Quillon::BigInteger(run.states[0]["progress"].get<std::string>()) + need);
    EXPECT_EQ(Quillon::BigInteger(run.states[2]["coins"].get<std::string>()),
              Quillon::BigInteger(run.states[1]["coins"].get<std::string>()) +
                  Quillon::BigInteger(ProjectApp::GameController::HotkeyCoins));

    // Off (a release build's default): the same presses change nothing.
    ProjectApp::GameController::HotkeySwitch = false;
    run = Run("state\nkey space\nkey return\nstate\n");
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.states[1]["coins"], run.states[0]["coins"]);
    EXPECT_EQ(run.states[1]["progress"], run.states[0]["progress"]);
    EXPECT_EQ(run.states[1]["level"], run.states[0]["level"]);
}

} // namespace
