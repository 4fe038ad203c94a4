#pragma once
// What the reward windows ask of the ads and rate-us side: the banner while a window is open,
// a rewarded video before a card that needs one, the rate-us prompt after the first card. By
// default these go to the ads controller and the rate-us prompt; tests put their own in.
#include <functional>

namespace ProjectApp {

struct RewardAds {
    // Plays a rewarded video; false when none is ready (the callback then never runs).
    static bool AdsRewardVideo(std::function<void()> onRewarded);
    static void AdsShowBanner();
    static void AdsHideBanner();
    static void AdsRateUs();

    static inline std::function<bool(std::function<void()> onRewarded)> ShowRewardVideo = &AdsRewardVideo;
    static inline std::function<void()> ShowBanner = &AdsShowBanner;
    static inline std::function<void()> HideBanner = &AdsHideBanner;
    static inline std::function<void()> ShowRateUs = &AdsRateUs;

    static bool PlayRewardVideo(std::function<void()> onRewarded) {
        return ShowRewardVideo && ShowRewardVideo(std::move(onRewarded));
    }
    static void Banner(bool show) {
        if (show && ShowBanner) ShowBanner();
        if (!show && HideBanner) HideBanner();
    }
    static void RateUs() {
        if (ShowRateUs) ShowRateUs();
    }
    static void Reset() {
        ShowRewardVideo = &AdsRewardVideo;
        ShowBanner = &AdsShowBanner;
        HideBanner = &AdsHideBanner;
        ShowRateUs = &AdsRateUs;
    }
};

} // namespace ProjectApp
