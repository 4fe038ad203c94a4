/*
 * Drives the ad SDK through loading, showing and ending ads, and checks the order in which its
 * listeners and observers are called. Ads load only after initialisation and a reload delay, so
 * tests call Init and then let the harness run before they show anything. Time moves only through
 * the harness, which lets short ad lengths stand for long ones. Analytics events are checked
 * through the file they are written to, and the ad settings through small TOML files.
 */
#include "platform/VelmoraSdk.h"
#include "platform/AdOverlay.h"
#include "platform/AdSettings.h"
#include "platform/AnalyticsLog.h"
#include "platform/DesignAnalytics.h"

#include "support/MediaHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Platform::AdOverlay;
using Platform::VelmoraSdk;

// The SDK with every callback written down in order, on a runtime of its own.
class VelmoraSdkTest : public ::testing::Test {
public:
    // The reference sdk is bound before this body runs, and later tests go on using it after
    // Reset, so Reset has to leave the instance at the same address. The short times set here are
    // what the waits in the tests are measured against: 1 second for a video, 0.5 for an
    // interstitial and 0.2 for a reload.
    VelmoraSdkTest() {
        VelmoraSdk::Reset();
        Platform::AdSettings settings;
        settings.videoSeconds = 1.0f;
        settings.interstitialSeconds = 0.5f;
        settings.reloadSeconds = 0.2f;
        sdk.Configure(settings);
        Platform::RewardedVideoListener video;
        video.started = [this](const std::string& p) { calls.push_back("started " + p); };
        video.completed = [this](const std::string& p) { calls.push_back("completed " + p); };
        video.closed = [this](const std::string& p) { calls.push_back("closed " + p); };
        video.clicked = [this](const std::string& p) { calls.push_back("clicked " + p); };
        video.playbackError = [this](const std::string& p, int code, const std::string&) {
            calls.push_back("error " + p + " " + std::to_string(code));
        };
        sdk.SetRewardedVideoListener(video);
        Platform::InterstitialListener interstitial;
        interstitial.shown = [this](const std::string& p) { calls.push_back("shown " + p); };
        interstitial.clicked = [this](const std::string& p) { calls.push_back("clicked " + p); };
        interstitial.dismissed = [this](const std::string& p) { calls.push_back("dismissed " + p); };
        sdk.SetInterstitialListener(interstitial);
    }
    // The listeners hold a pointer to this fixture, so the SDK is reset here, while calls and the
    // runtime still exist; members are destroyed only after this body.
    ~VelmoraSdkTest() override {
        VelmoraSdk::Reset();
        Platform::DesignAnalytics::Reset();
    }

    // Kept out of the constructor so that a test can first change the settings, the random draws
    // or the observers. The outcome lands in calls, ahead of any ad callbacks.
    void Init() {
        sdk.Initialize([this](const std::string&) { calls.push_back("init ok"); },
                       [this](const std::string&) { calls.push_back("init failed"); });
    }
    // The log holds one JSON object per line; a line that does not parse throws and fails the
    // test.
    std::vector<nlohmann::json> AnalyticsLines() {
        std::vector<nlohmann::json> lines;
        std::ifstream in(rt.DataDir() / Platform::AnalyticsLog::FileName);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    // Declared first so that the runtime is up before the SDK instance is fetched, and is torn
    // down last of the three.
    MediaTest::Harness rt;
    VelmoraSdk& sdk = VelmoraSdk::Instance();
    std::vector<std::string> calls;
};

// Whatever the ending, "closed" comes last, and "completed" comes only when the video ran its full
// second. A click does not end the video, and a playback failure reports an error in place of
// "started".
TEST_F(VelmoraSdkTest, RewardedVideoEndingsCallBackInOrder) {
    struct Case {
        const char* name;
        double playbackErrorRate;
        std::function<void(VelmoraSdkTest&)> act;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"watched to the end",
         0.0,
         [](VelmoraSdkTest& t) { t.rt.Seconds(1.2f); },
         {"started wheel", "completed wheel", "closed wheel"}},
        {"closed early",
         0.0,
         [](VelmoraSdkTest& t) {
             t.rt.Seconds(0.4f);
             t.sdk.Showing()->Close();
             t.rt.Seconds(1.0f);
         },
         {"started wheel", "closed wheel"}},
        {"button pressed, then watched",
         0.0,
         [](VelmoraSdkTest& t) {
             t.rt.Steps(2);
             t.sdk.Showing()->Click();
             t.rt.Seconds(1.2f);
         },
         {"started wheel", "clicked wheel", "completed wheel", "closed wheel"}},
        {"playback failure",
         1.0,
         [](VelmoraSdkTest& t) { t.rt.Seconds(1.2f); },
         {"error wheel 1", "closed wheel"}},
    };
    Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::AdSettings settings = sdk.Settings();
        settings.playbackErrorRate = c.playbackErrorRate;
        // The error rate has to be in place before the ad is shown, and the other settings are
        // carried over from the current ones.
        sdk.Configure(settings);
        rt.Seconds(0.3f); // the reload of the previous ad
        ASSERT_TRUE(sdk.HasRewardedVideo("wheel"));
        // Drops "init ok" and the previous case's calls, so the comparison sees this case alone.
        calls.clear();
        sdk.ShowRewardedVideo("wheel");
        EXPECT_FALSE(sdk.HasRewardedVideo("wheel")) << "a shown ad is used up";
        c.act(*this);
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(sdk.Showing(), nullptr);
    }
}

TEST_F(VelmoraSdkTest, TheOverlayCountsDownOnRealTimeAndAnotherAdLoadsAfterTheDelay) {
    Init();
    EXPECT_FALSE(sdk.HasRewardedVideo("wheel")) << "loading takes the reload delay";
    rt.Seconds(0.2f);
    ASSERT_TRUE(sdk.HasRewardedVideo("wheel"));
    sdk.ShowRewardedVideo("wheel");
    rt.Rt().GetTime().timeScale = 0; // the game stops while the ad plays; the ad does not
    rt.Seconds(0.5f);
    AdOverlay* overlay = sdk.Showing();
    ASSERT_NE(overlay, nullptr);
    // Half of the one-second video is left after 0.5 seconds even though the game's time scale is
    // zero; the tolerance allows for whole frames.
    EXPECT_NEAR(overlay->Remaining(), 0.5f, 0.03f);
    sdk.ShowRewardedVideo("wheel"); // one full-screen ad at a time
    // The second request fails at once with code 1 and does not disturb the ad already playing.
    EXPECT_EQ(calls.back(), "error wheel 1");
    rt.Seconds(0.6f);
    EXPECT_EQ(calls.back(), "closed wheel");
    // The video ended after 1.0 of the 1.1 seconds run, so only about 0.1 of the 0.2 second reload
    // has passed. The next 0.2 seconds complete it, still with the time scale at zero.
    EXPECT_FALSE(sdk.HasRewardedVideo("wheel"));
    rt.Seconds(0.2f);
    EXPECT_TRUE(sdk.HasRewardedVideo("wheel"));
    rt.Rt().GetTime().timeScale = 1;
}

TEST_F(VelmoraSdkTest, FillRateAndFailuresAreScripted) {
    Platform::AdSettings settings = sdk.Settings();
    settings.fillRate = 0.5;
    sdk.Configure(settings);
    std::vector<double> draws{0.7, 0.2};
    // Each call hands out the next number from the front, so the first load attempt gets 0.7 and
    // the retry 0.2; only a draw below the fill rate finds an ad.
    sdk.SetRandom([&] {
        const double d = draws.front();
        draws.erase(draws.begin());
        return d;
    });
    Init();
    rt.Seconds(0.2f);
    EXPECT_FALSE(sdk.HasRewardedVideo("wheel")) << "0.7 finds no ad at a fill rate of one half";
    rt.Seconds(0.2f);
    EXPECT_TRUE(sdk.HasRewardedVideo("wheel")) << "the retry after the delay draws 0.2";

    // Starts over with an initialisation that fails. Login must then fail as well, and no ad may
    // load, though the wait is five times the reload delay.
    VelmoraSdk::Reset();
    settings.initFails = true;
    sdk.Configure(settings);
    calls.clear();
    Init();
    sdk.Login([this](const std::string&) { calls.push_back("login ok"); },
              [this](const std::string&) { calls.push_back("login failed"); });
    rt.Seconds(1.0f);
    EXPECT_FALSE(sdk.HasRewardedVideo("wheel"));
    EXPECT_FALSE(sdk.HasInterstitial("wheel"));
    EXPECT_EQ(calls, (std::vector<std::string>{"init failed", "login failed"}));
}

// Both ways out end in the same "dismissed" call, so a listener cannot tell a pressed button from
// a timeout.
TEST_F(VelmoraSdkTest, InterstitialClosesByItsButtonOrByItself) {
    Init();
    rt.Seconds(0.2f);
    ASSERT_TRUE(sdk.HasInterstitial("wheel"));
    sdk.ShowInterstitial("wheel");
    rt.Steps(1);
    sdk.Showing()->Click();
    sdk.Showing()->Close();
    // Slightly longer than the 0.2 second reload, so a fresh interstitial is ready for the second
    // half, which runs past its 0.5 seconds untouched.
    rt.Seconds(0.25f);
    ASSERT_TRUE(sdk.HasInterstitial("wheel"));
    sdk.ShowInterstitial("wheel");
    rt.Seconds(0.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"init ok", "shown wheel", "clicked wheel", "dismissed wheel",
                                               "shown wheel", "dismissed wheel"}));
}

// Destroying the overlay's object from outside, as a scene change might, must still give "closed",
// or a game waiting for the ad to end would hang. No "completed" comes, so no reward is due.
TEST_F(VelmoraSdkTest, AnOverlayTakenAwayCountsAsClosed) {
    Init();
    rt.Seconds(0.2f);
    sdk.ShowRewardedVideo("wheel");
    rt.Steps(1);
    Engine::Destroy(sdk.Showing()->GameObject());
    rt.Steps(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"init ok", "started wheel", "closed wheel"}));
}

TEST_F(VelmoraSdkTest, BannerShowsAndGoes) {
    Init();
    sdk.ShowBanner(Platform::BannerPosition::BottomCenter);
    rt.Steps(1);
    EXPECT_TRUE(sdk.BannerShown());
    EXPECT_NE(rt.Sc().Find("[VelmoraBanner]"), nullptr);
    sdk.DismissBanner();
    EXPECT_FALSE(sdk.BannerShown());
    // BannerShown changes at once, but the object leaves the scene only after a step.
    rt.Steps(1);
    EXPECT_EQ(rt.Sc().Find("[VelmoraBanner]"), nullptr);
}

TEST_F(VelmoraSdkTest, CustomAndDesignEventsGoToTheAnalyticsFile) {
    Platform::DesignAnalytics::AddDesignEvent("dropped before initialisation");
    Platform::DesignAnalytics::Initialize();
    Platform::DesignAnalytics::AddDesignEvent("ShowAd:REWARDED_VIDEO");
    sdk.LogCustomEvent("gifts_switch", {{"value", "True"}});
    const auto lines = AnalyticsLines();
    // Two lines, not three: the design event sent before Initialize is lost, not queued. The
    // custom event is logged although Init was never called.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "design");
    EXPECT_EQ(lines[0]["key"], "ShowAd:REWARDED_VIDEO");
    EXPECT_EQ(lines[1]["kind"], "custom");
    EXPECT_EQ(lines[1]["params"], (nlohmann::json{{"value", "True"}}));
    // An exact match is possible only because the time does not come from the running system
    // clock.
    EXPECT_EQ(lines[1]["time"], 1'700'000'000'000);
}

TEST_F(VelmoraSdkTest, ScriptedEndingsOverrideTheDrawsAndObserversHearEveryCallback) {
    // Draws that would find no ad and fail every video: scripted endings leave them aside.
    Platform::AdSettings settings = sdk.Settings();
    settings.fillRate = 0.5;
    settings.playbackErrorRate = 1.0;
    sdk.Configure(settings);
    sdk.SetRandom([] { return 0.9; });
    std::vector<std::string> heard;
    // Flattens a note to "callback placement: detail" and leaves out the colon when there is no
    // detail.
    const Engine::HookId observer = sdk.AddCallbackObserver([&heard](const Platform::CallbackNote& note) {
        heard.push_back(note.callback + " " + note.placement +
                        (note.detail.empty() ? "" : ": " + note.detail));
    });
    Init();
    // Initialisation has no placement, which is why a blank stands before the colon.
    EXPECT_EQ(heard, (std::vector<std::string>{"initialised : desktop mediation ready"}));

    // goneAtOnce tells whether the overlay has vanished within three steps; the two lists are the
    // listener calls expected for each kind of ad.
    struct Case {
        const char* name;
        Platform::AdEnding ending;
        bool goneAtOnce;
        std::vector<std::string> video, interstitial;
    };
    const Case cases[] = {
        {"complete",
         Platform::AdEnding::Complete,
         false,
         {"started wheel", "completed wheel", "closed wheel"},
         {"shown wheel", "dismissed wheel"}},
        {"close early",
         Platform::AdEnding::CloseEarly,
         true,
         {"started wheel", "closed wheel"},
         {"shown wheel", "dismissed wheel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the reload wait, so that the ad loads under the script; a draw of 0.9 against
        // a fill rate of 0.5 would find none.
        sdk.ScriptEndings(c.ending);
        rt.Seconds(0.3f);
        ASSERT_TRUE(sdk.HasRewardedVideo("wheel"));
        calls.clear();
        heard.clear();
        sdk.ShowRewardedVideo("wheel");
        rt.Steps(3);
        EXPECT_EQ(sdk.Showing() == nullptr, c.goneAtOnce);
        rt.Seconds(1.2f);
        EXPECT_EQ(calls, c.video);
        // Stops the test on a wrong count, since the loop below indexes both lists together. The
        // interstitial has not been shown yet, so its notes cannot mix in.
        ASSERT_EQ(heard.size(), c.video.size());
        for (std::size_t i = 0; i < heard.size(); ++i)
            EXPECT_EQ(heard[i], "rewarded video " + c.video[i]);

        ASSERT_TRUE(sdk.HasInterstitial("wheel"));
        calls.clear();
        // By now well over a reload delay has passed since the last interstitial, so one is ready
        // without another wait.
        sdk.ShowInterstitial("wheel");
        rt.Steps(3);
        EXPECT_EQ(sdk.Showing() == nullptr, c.goneAtOnce);
        rt.Seconds(0.6f);
        EXPECT_EQ(calls, c.interstitial);
    }

    // No fill lets the loaded ads go, and none loads until the endings change again.
    rt.Seconds(0.3f);
    ASSERT_TRUE(sdk.HasRewardedVideo("wheel"));
    sdk.ScriptEndings(Platform::AdEnding::NoFill);
    rt.Seconds(1.0f);
    EXPECT_FALSE(sdk.HasRewardedVideo("wheel"));
    EXPECT_FALSE(sdk.HasInterstitial("wheel"));
    heard.clear();
    sdk.ShowRewardedVideo("wheel");
    // With nothing loaded the error comes straight from the call and is the only note; no "closed"
    // follows, unlike a playback failure of a loaded ad.
    EXPECT_EQ(heard, (std::vector<std::string>{"rewarded video playback error wheel: 1, no ad loaded"}));
    sdk.ScriptEndings(Platform::AdEnding::Complete);
    rt.Seconds(0.3f);
    EXPECT_TRUE(sdk.HasRewardedVideo("wheel"));

    sdk.RemoveCallbackObserver(observer);
    heard.clear();
    sdk.ShowRewardedVideo("wheel");
    rt.Seconds(1.2f);
    // The ad plays to its end, yet a removed observer hears none of it.
    EXPECT_TRUE(heard.empty());
}

TEST(AdSettingsTest, ReadsTheAdsTableAndRefusesNonsense) {
    TestSupport::TempDir dir;
    // Replaces the same file on each call and returns its path. The stream is a temporary that
    // closes at the end of its statement, so the text is on disk before Load opens it.
    const auto write = [&](const std::string& text) {
        std::ofstream(dir.path / "s.toml") << text;
        return (dir.path / "s.toml").string();
    };
    const Platform::AdSettings read = Platform::AdSettings::Load(
        write("[ads]\nfill_rate = 0.25\nvideo_seconds = 7\nreload_seconds = 1.5\ninit_fails = true\n"));
    EXPECT_DOUBLE_EQ(read.fillRate, 0.25);
    EXPECT_FLOAT_EQ(read.videoSeconds, 7.0f);
    EXPECT_FLOAT_EQ(read.reloadSeconds, 1.5f);
    EXPECT_TRUE(read.initFails);
    // A key left out keeps its default, and so does a file with no ads table at all.
    EXPECT_FLOAT_EQ(read.interstitialSeconds, Platform::AdSettings{}.interstitialSeconds);
    EXPECT_DOUBLE_EQ(Platform::AdSettings::Load(write("[project]\n")).fillRate, 1.0);
    // Covers a rate above one, a wrong type, broken TOML, infinite and not-a-number times, a time
    // far too long and a negative one. Load must throw for each instead of clamping it or falling
    // back on the default.
    for (const char* bad : {"[ads]\nfill_rate = 1.5\n", "[ads]\nvideo_seconds = \"long\"\n", "[ads\n",
                            "[ads]\nvideo_seconds = inf\n", "[ads]\nvideo_seconds = nan\n",
                            "[ads]\ninterstitial_seconds = 1e9\n", "[ads]\nreload_seconds = -1\n"})
        EXPECT_THROW(Platform::AdSettings::Load(write(bad)), std::runtime_error) << bad;
}

} // namespace
