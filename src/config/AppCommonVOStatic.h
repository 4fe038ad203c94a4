#pragma once
// The application constants of the "AppCommon" table, with their built-in defaults. The legal
// links have no default in code: they are deployment settings.
#include <cstdint>
#include <filesystem>
#include <string>

namespace ProjectApp {

class AppCommonVOModel;

struct AppCommonVOStaticKey {
    static constexpr std::int32_t InviteReward = 1;
    static constexpr std::int32_t ShareContentWhiteList = 2;
    static constexpr std::int32_t ShareContentBlackList = 3;
    static constexpr std::int32_t ShareContentPayPalTrial = 4;
    static constexpr std::int32_t gpCardRewardDailyMaxCount = 5;
    static constexpr std::int32_t gpCardTips = 6;
    static constexpr std::int32_t gpCardExchangeTip = 7;
    static constexpr std::int32_t PrivacyPolicyLink = 8;
    static constexpr std::int32_t ServiceAgreement = 9;
    static constexpr std::int32_t TosLink = 10;
};

class AppCommonVOStatic {
public:
    static constexpr const char* DefaultShareContent =
        "The Best Mobile Game. Free Cash Rewards, just on {0}! Then Download and Input My Referral Code: {1} "
        "to "
        "Win Cash!";
    static constexpr const char* DefaultShareContentPayPalTrial =
        "Come help me get a $1 PayPal card. Free Cash Rewards, just on {0}! Then Download and Input My "
        "Referral "
        "Code: {1} to Win Cash!";
    static constexpr const char* DefaultGpCardTips = "Insufficient amount of exchange!";
    static constexpr const char* DefaultGpCardExchangeTip =
        "Play free games go get $$,\nWin $100 Goolgle Gift card!";

    struct Links {
        std::string privacyPolicy;
        std::string serviceAgreement;
        std::string tos;
    };
    // The [links] table of the deployment settings file (absent entries stay empty).
    static Links ReadLinks(const std::filesystem::path& settingsFile);
    static void SetDefaultLinks(Links links);

    // Every field from its row, or its default when the table has no such row.
    static void Fill(const AppCommonVOModel& model);

    static inline std::int32_t InviteReward = 800;
    static inline std::string ShareContentWhiteList = DefaultShareContent;
    static inline std::string ShareContentBlackList = DefaultShareContent;
    static inline std::string ShareContentPayPalTrial = DefaultShareContentPayPalTrial;
    static inline std::int32_t gpCardRewardDailyMaxCount = 20;
    static inline std::string gpCardTips = DefaultGpCardTips;
    static inline std::string gpCardExchangeTip = DefaultGpCardExchangeTip;
    static inline std::string PrivacyPolicyLink;
    static inline std::string ServiceAgreement;
    static inline std::string TosLink;

private:
    static inline Links s_defaultLinks;
};

} // namespace ProjectApp
