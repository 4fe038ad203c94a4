#pragma once
// Ad placement ids of the channel-side ad flow.

namespace ProjectApp {

struct AdsConst {
    static constexpr const char* GameOver_InterstitialAdId = "gameover_fs_close";
    static constexpr const char* GetReward_InterstitialAdId = "Interstitial_fs_task";
    static constexpr const char* ClosePanel_InterstitialAdId = "Interstitial_fs_close";
    static constexpr const char* Video_AdId = "RewardVideo_fs_mediation";
};

} // namespace ProjectApp
