/*
 * Plays whole ad sessions against the ads controller in a test scene and checks what the game sees
 * at each stage. A request clears AdClosed at once, a showing ad stops game time and music, its
 * close brings both back, and only after a further delay is the flag set and the callback run. The
 * tests step frames by hand to look between these stages. Ad settings, view counts and statuses
 * are shared through singletons, so the cases set what they need and compare differences.
 */
#include "ui/ads/AdsController.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "platform/AdOverlay.h"
#include "rewards/GpCardCtrl.h"
#include "support/AdsScene.h"
#include "ui/ads/AdsButton.h"
#include "ui/ads/xAds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ProjectApp::AdsController;
using TestSupport::AdsScene;

// The close step's wait and a frame more.
constexpr float kAfterCloseStep = AdsController::CloseDelay + 0.04f;

class AdsControllerTest : public ::testing::Test {
protected:
    // Must stay declared before `ads`, whose initialiser reads the controller out of it.
    AdsScene scene;
    AdsController& ads = *scene.controller;
    std::vector<std::string> paid;
    // The returned callback writes into this fixture's `paid`, so order and repeats of payments
    // can be compared as a list.
    AdsController::Callback Pay(const std::string& what) {
        return [this, what] { paid.push_back(what); };
    }
};

TEST_F(AdsControllerTest, AVideoPaysOnlyWhenWatchedAndCountsEveryViewOnceTheGameStarted) {
    struct Case {
        const char* name;
        bool gameStarted;
        bool closeEarly;
        std::vector<std::string> paid;
        int views;
    };
    // The two flags are independent: watching to the end decides the reward, and the game having
    // started decides whether the view counts, even when closed early.
    const Case cases[] = {
        {"watched, game started", true, false, {"reward"}, 1},
        {"closed early, game started", true, true, {}, 1},
        {"watched, before the game start", false, false, {"reward"}, 0},
        {"closed early, before the game start", false, true, {}, 0},
    };
    auto& prefs = ProjectApp::PreferencesMgr::Instance();
    // The reward-card controller is the one that sees the game start.
    ProjectApp::GpCardCtrl cards;
    ProjectApp::GpCardCtrl::instance = &cards;
    // An ASSERT returns from the test early, so a destructor resets the pointer. Being declared
    // after `cards`, it runs before `cards` is destroyed.
    struct Restore {
        ~Restore() { ProjectApp::GpCardCtrl::instance = nullptr; }
    } restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paid.clear();
        cards.isGameStarted = c.gameStarted;
        // The count carries over from case to case, so only the difference means anything.
        const int viewsBefore = prefs.VideoTimes();
        scene.rt.Steps(1);
        // Stops the test here if no video is ready, because the request would then do nothing and
        // the later checks would mislead.
        ASSERT_TRUE(ProjectApp::xAds::RewardedVideoStatus.CanWatch);
        ads.ShowRewardedVideo(Pay("reward"));
        EXPECT_FALSE(AdsController::AdClosed) << "from the request on";
        scene.rt.Steps(2);
        ASSERT_NE(scene.Showing(), nullptr);
        // The video still runs to its end below with game time at zero, so its length does not
        // depend on the time scale.
        EXPECT_EQ(scene.rt.Rt().GetTime().timeScale, 0.0f);
        EXPECT_FALSE(AdsController::bgmSource()->IsPlaying());
        if (c.closeEarly)
            scene.Showing()->Close();
        else
            scene.rt.Seconds(AdsScene::VideoSeconds);
        // One frame for the close to be noticed: time and music are back, but the close step is
        // still waiting.
        scene.rt.Steps(1);
        ASSERT_EQ(scene.Showing(), nullptr);
        EXPECT_EQ(scene.rt.Rt().GetTime().timeScale, 1.0f);
        EXPECT_TRUE(AdsController::bgmSource()->IsPlaying());
        // A pause of the app now still belongs to the ad: the HUD must neither save nor schedule.
        EXPECT_FALSE(AdsController::AdClosed);
        EXPECT_TRUE(paid.empty()) << "the reward waits for the close step";
        scene.rt.Seconds(kAfterCloseStep);
        EXPECT_TRUE(AdsController::AdClosed);
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(prefs.VideoTimes() - viewsBefore, c.views);
        // A further second would bring out a late second payment.
        scene.rt.Seconds(1.0f);
        EXPECT_EQ(paid, c.paid) << "paid at most once";
    }
}

TEST_F(AdsControllerTest, TwoVideosInARowPayOnlyTheWatchedOnesLastRequest) {
    ads.ShowRewardedVideo(Pay("first"));
    // The first video is closed unwatched, so its callback must never run, not even when the
    // second one pays.
    scene.rt.Steps(2);
    scene.Showing()->Close();
    scene.rt.Steps(1);
    ads.ShowRewardedVideo(Pay("second")); // asked again while the first is still closing
    // From now on no load finds an ad.
    Platform::AdSettings settings = Platform::VelmoraSdk::Instance().Settings();
    settings.fillRate = 0;
    Platform::VelmoraSdk::Instance().Configure(settings);
    // Stops 0.1 s short of the second video's end. The next 0.2 s carries it 0.1 s past the end,
    // and the second after that leaves time for its close step.
    scene.rt.Seconds(AdsScene::VideoSeconds - 0.1f);
    EXPECT_FALSE(AdsController::AdClosed) << "the first close step leaves the second ad's flag alone";
    scene.rt.Seconds(0.2f);
    scene.rt.Seconds(1.0f);
    EXPECT_EQ(paid, (std::vector<std::string>{"second"}));
    EXPECT_TRUE(AdsController::AdClosed);

    // With no video loaded a request does nothing at all.
    ads.ShowRewardedVideo(Pay("unfilled"));
    // Checked without stepping a frame: an accepted request would have cleared the flag by now.
    EXPECT_TRUE(AdsController::AdClosed);
    scene.rt.Seconds(2.0f);
    EXPECT_EQ(paid, (std::vector<std::string>{"second"}));
}

TEST_F(AdsControllerTest, InterstitialCallsBackAfterItsCloseOrAtOnceWhenNoneCanShow) {
    struct Case {
        const char* name;
        const char* network;
        double fillRate;
        bool shows;
    };
    const Case cases[] = {
        {"shown", "wifi", 1.0, true},
        {"no network", "none", 1.0, false},
        {"no fill", "wifi", 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paid.clear();
        // The network override and the fill rate outlast a case, so each case sets both.
        Platform::DesktopNativeApi::Current()->SetNetworkOverride(std::string(c.network));
        Platform::AdSettings settings = Platform::VelmoraSdk::Instance().Settings();
        settings.fillRate = c.fillRate;
        Platform::VelmoraSdk::Instance().Configure(settings);
        scene.rt.Seconds(2.1f); // the network is looked at every 2 s
        ads.ShowInterstitial(Pay("next"));
        // With nothing to show, the callback has already run when the request returns, so no frame
        // is stepped before this check and the flag is still set.
        if (!c.shows) {
            EXPECT_EQ(paid, (std::vector<std::string>{"next"}));
            EXPECT_TRUE(AdsController::AdClosed);
            continue;
        }
        EXPECT_TRUE(paid.empty());
        scene.rt.Steps(2);
        EXPECT_EQ(scene.rt.Rt().GetTime().timeScale, 0.0f);
        // Closing by hand is enough here: unlike a rewarded video, an interstitial calls back
        // however it ends.
        scene.Showing()->Close();
        scene.rt.Steps(1);
        EXPECT_FALSE(AdsController::AdClosed);
        scene.rt.Seconds(kAfterCloseStep);
        EXPECT_TRUE(AdsController::AdClosed);
        EXPECT_EQ(paid, (std::vector<std::string>{"next"}));
    }
}

TEST_F(AdsControllerTest, ImpressionsAndClicksGoToTheServerAndTheChannel) {
    // A null callback is allowed; the events are reported all the same.
    ads.ShowRewardedVideo(nullptr);
    scene.rt.Steps(2);
    scene.Showing()->Click();
    scene.Showing()->Close();
    // Gives the close step time to finish before the next ad is asked for.
    scene.rt.Seconds(0.6f);
    ads.ShowInterstitial(nullptr);
    scene.rt.Steps(2);
    scene.Showing()->Close();
    scene.rt.Seconds(0.6f);

    std::vector<std::string> server;
    // Other messages to the server are passed over. Joining type and event into one string lets a
    // single comparison check order, number and pairing, for example "video click".
    for (const auto& msg : scene.sent)
        if (msg["type"] == "C2S_ad_event") {
            const auto& d = msg["data"];
            EXPECT_EQ(d["sdk"], "velmora");
            EXPECT_EQ(d["id"], "wheel");
            EXPECT_EQ(d["name"], "wheel");
            server.push_back(d["type"].get<std::string>() + " " + d["event"].get<std::string>());
        }
    EXPECT_EQ(server,
              (std::vector<std::string>{"video impression", "video click", "interstitial impression"}));
    std::vector<std::string> channel;
    for (const auto& e : scene.Analytics("param")) {
        EXPECT_EQ(e["param"], "velmora");
        channel.push_back(e["key"]);
    }
    EXPECT_EQ(channel, (std::vector<std::string>{"video_sdk_impression", "video_sdk_click",
                                                 "interstitial_sdk_impression"}));
    // The design events name the shown ads only; the click on the video adds none.
    std::vector<std::string> design;
    for (const auto& e : scene.Analytics("design"))
        design.push_back(e["key"]);
    EXPECT_EQ(design, (std::vector<std::string>{"ShowAd:REWARDED_VIDEO", "ShowAd:INTERSTITIAL"}));
}

TEST_F(AdsControllerTest, VideoButtonsFollowTheVideoAndASecondControllerGoes) {
    // The loaded video is watched, and no other loads.
    Platform::AdSettings settings = Platform::VelmoraSdk::Instance().Settings();
    settings.fillRate = 0;
    Platform::VelmoraSdk::Instance().Configure(settings);
    // Uses up the loaded video while the fill rate is 0, so the button below is created with
    // nothing to watch and must start disabled.
    ads.ShowRewardedVideo(nullptr);
    scene.rt.Steps(2);
    scene.Showing()->Close();
    scene.rt.Seconds(0.6f);
    ASSERT_FALSE(ProjectApp::xAds::RewardedVideoStatus.CanWatch);
    Engine::SceneObject& object = scene.rt.Sc().CreateObject("VideoButton");
    object.AddComponent<Engine::Image>();
    auto& button = object.AddComponent<Engine::Button>();
    object.AddComponent<ProjectApp::AdsButton>();
    scene.rt.Steps(2);
    EXPECT_FALSE(button.interactable);
    // The same button has to follow the change by itself; it is not created again.
    settings.fillRate = 1;
    Platform::VelmoraSdk::Instance().Configure(settings);
    scene.rt.Steps(2);
    EXPECT_TRUE(button.interactable) << "a loaded video enables it";
    ads.ShowRewardedVideo(nullptr);
    scene.rt.Steps(2);
    EXPECT_FALSE(button.interactable) << "a started video disables it";
    Engine::Destroy(object);
    // The destroyed object is given a frame to go. A callback left in Loaded would still point at
    // the button after that.
    scene.rt.Steps(1);
    EXPECT_EQ(ProjectApp::xAds::RewardedVideoStatus.Loaded.Count(), 0u)
        << "a button takes its callbacks along";
    // The video started above is still showing, so it is closed before the second controller is
    // made.
    scene.Showing()->Close();
    scene.rt.Seconds(0.6f);

    AdsController& second = AdsController::Create(scene.rt.Sc());
    // The first controller stays the instance even while the second still exists. After a frame
    // the lookup by name must give the first one's object, and `second` must not be used any more.
    EXPECT_EQ(AdsController::Instance(), &ads);
    scene.rt.Steps(1);
    EXPECT_EQ(scene.rt.Sc().Find("AdsController"), &ads.GameObject());
    (void)second;
}

} // namespace
