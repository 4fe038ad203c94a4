#pragma once
// What the reward windows ask of the ads and rate-us side: the banner while a window is open,
// a rewarded video before a card that needs one, the rate-us prompt after the first card. The
// game's ads controller fills these in when it starts; until then the banner calls do nothing,
// no video is available and the prompt is not shown.
#include <functional>

namespace ProjectApp {

struct RewardAds {
    // Plays a rewarded video; false when none is ready (the callback then never runs).
    static inline std::function<bool(std::function<void()> onRewarded)> ShowRewardVideo;
    static inline std::function<void()> ShowBanner;
    static inline std::function<void()> HideBanner;
    static inline std::function<void()> ShowRateUs;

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
        ShowRewardVideo = nullptr;
        ShowBanner = nullptr;
        HideBanner = nullptr;
        ShowRateUs = nullptr;
    }
};

} // namespace ProjectApp
