// Renders the platform's screens off-screen at the design size and writes them next to the
// build, so that their look can be checked by eye; the test checks that they cover the game.
#include "platform/AdOverlay.h"
#include "platform/RateUsDialog.h"
#include "platform/VelmoraSdk.h"

#include "engine/render/Display.h"
#include "support/MediaHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

struct Shot {
    const char* file;
    std::function<void(MediaTest::Harness&)> open;
};

TEST(OverlayLookTest, AdsAndTheRateUsDialogCoverTheScreen) {
    const Shot shots[] = {
        {"look_rewarded_video.png",
         [](MediaTest::Harness& rt) {
             Platform::VelmoraSdk::Instance().ShowRewardedVideo("wheel");
             rt.Seconds(1.5f);
         }},
        {"look_interstitial.png",
         [](MediaTest::Harness& rt) {
             Platform::VelmoraSdk::Instance().ShowInterstitial("wheel");
             rt.Seconds(0.5f);
         }},
        {"look_banner.png",
         [](MediaTest::Harness& rt) {
             Platform::VelmoraSdk::Instance().ShowBanner(Platform::BannerPosition::BottomCenter);
             rt.Steps(2);
         }},
        {"look_rate_us.png",
         [](MediaTest::Harness& rt) {
             Platform::RateUsTexts texts;
             texts.title = "Do you like this game?";
             texts.message =
                 "If you enjoy the game, please take a moment to rate it. Thank you for your support!";
             texts.link = "market://details?id=com.nuvotaro.pinvale";
             Platform::RateUsDialog::Show(texts);
             rt.Seconds(0.3f);
         }},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        Platform::VelmoraSdk::Reset();
        Platform::AdSettings settings;
        settings.reloadSeconds = 0;
        settings.videoSeconds = 5;
        settings.interstitialSeconds = 4;
        Platform::VelmoraSdk::Instance().Configure(settings);
        MediaTest::Harness rt(Engine::MediaOptions::Output::OffScreen);
        Platform::VelmoraSdk::Instance().Initialize(nullptr, nullptr);
        rt.Steps(1);
        shot.open(rt);
        const std::string path = std::string(PINVALE_BINARY_DIR) + "/" + shot.file;
        rt.Md().SaveScreenshot(path);
        EXPECT_TRUE(std::filesystem::exists(path));
        // Nothing of the empty scene's background shows through the middle of the screen,
        // except under the banner, which leaves the game visible.
        Engine::SurfacePtr pixels = rt.Md().GetDisplay()->ReadPixels();
        const auto* p = static_cast<const Uint32*>(pixels->pixels);
        const Uint32 centre =
            p[(Engine::Display::kDesignHeight / 2) * pixels->pitch / 4 + Engine::Display::kDesignWidth / 2];
        const bool background =
            ((centre >> 16) & 0xFF) == 24 && ((centre >> 8) & 0xFF) == 28 && (centre & 0xFF) == 40;
        EXPECT_EQ(background, std::string(shot.file) == "look_banner.png");
        Platform::RateUsDialog::Reset();
    }
    Platform::VelmoraSdk::Reset();
}

} // namespace
