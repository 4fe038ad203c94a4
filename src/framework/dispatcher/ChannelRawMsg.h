#pragma once
// Message identifiers of the channel dispatcher. Kept with the framework because the log manager
// reports errors through it. NULL is spelt NULL_ because NULL is a macro.
#include <cstdint>

namespace Quillon {

struct ChannelRawMsg {
    static constexpr std::uint32_t BASE = 0;
    static constexpr std::uint32_t NULL_ = 0;
    static constexpr std::uint32_t OnAccountKitMobile = 1;
    static constexpr std::uint32_t OnLoginBindToken = 2;
    static constexpr std::uint32_t ShareSuccess = 100;
    static constexpr std::uint32_t NetworkStatusChanged_True = 101;
    static constexpr std::uint32_t NetworkStatusChanged_False = 102;
    static constexpr std::uint32_t SendAdwords = 103;
    static constexpr std::uint32_t OnInterstitialAdClose = 200;
    static constexpr std::uint32_t OnVideoAdLoadStart = 201;
    static constexpr std::uint32_t OnVideoAdLoaded = 202;
    static constexpr std::uint32_t OnVideoAdFaiToLoaded = 203;
    static constexpr std::uint32_t OnVideoAdOpen = 204;
    static constexpr std::uint32_t OnVideoAdClick = 205;
    static constexpr std::uint32_t OnVideoAdRewarded = 206;
    static constexpr std::uint32_t OnVideoAdClosed = 207;
    static constexpr std::uint32_t OnAdEvent = 208;
    // A static value rather than a constant.
    static inline std::uint32_t ReportError = 303;
};

} // namespace Quillon
