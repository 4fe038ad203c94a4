/*
 * Forwards the reward windows' default requests to AdsController and RateUs.
 */
#include "rewards/RewardAds.h"

#include "ui/Interface.h"
#include "ui/RateUs.h"
#include "ui/ads/AdsController.h"

namespace ProjectApp {

bool RewardAds::AdsRewardVideo(std::function<void()> onRewarded) {
    AdsController* ads = AdsController::Instance();
    // onRewarded is dropped here, so the caller has to act on false itself, or the player's tap
    // leads nowhere.
    if (!ads || !ads->RewardedVideoLoaded()) return false;
    ads->ShowRewardedVideo(std::move(onRewarded));
    return true;
}

void RewardAds::AdsShowBanner() {
    if (AdsController* ads = AdsController::Instance()) ads->ShowBanner();
}

void RewardAds::AdsHideBanner() {
    if (AdsController* ads = AdsController::Instance()) ads->HideBanner();
}

void RewardAds::AdsRateUs() {
    RateUs::Show(&Interface::RateUsResult);
}

} // namespace ProjectApp
