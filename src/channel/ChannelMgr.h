#pragma once
// The one place the game sends analytics through (plain, parameter, value and timed events), and
// the channel-side ad flow (a probability-gated interstitial, a rewarded video with a wait screen
// and readiness polling), sharing, server-scheduled pushes and the forwarding of native callbacks.
// Main thread only: channel callbacks arrive through the channel dispatcher, timers on frames.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/dispatcher/Subscription.h"
#include "framework/module/BaseMgr.h"
#include "framework/timer/TimerInfo.h"

namespace ProjectApp {

namespace Protocol {
class BaseS2CJsonProto;
struct S2C_reg_login_data;
} // namespace Protocol

class ChannelMgr : public Quillon::BaseMgr<ChannelMgr> {
public:
    static constexpr const char* TypeName = "ChannelMgr";
    static constexpr const char* VideoAdFailedInfo = "Watching video failed, Please try again.";
    static constexpr const char* VideoAdLoadingInfo = "Watch video loading, Please try again.";
    static constexpr float loopCheckVideoAdTime = 5.0f;
    // Project word put into the share texts.
    static constexpr const char* ShareProjectWord = "pinvale";

    using CallBack = std::function<void(bool)>;
    // Parameters of a Facebook event, kept in the order they were added.
    using FBParams = nlohmann::ordered_json;

    // The logged-in account as the login model keeps it: the last login answer and the new-user
    // flag. The login model plugs itself in here; until it does there is no login, which reads as
    // an interstitial probability of 0, no share links and an existing user.
    struct LoginSource {
        std::function<const Protocol::S2C_reg_login_data*()> loginData;
        std::function<bool()> isNewUser;
    };
    static inline LoginSource Login;

    void Init() override;
    void StartUp() override;
    void Dispose() override;

    // Statistics.
    void SendStatisticEvent(const std::string& key);
    void SendStatisticEventWithParam(const std::string& key, const std::string& param);
    void SendStatisticEventWithTime(const std::string& key, std::int32_t value, bool isLog);
    void StartStatisticTimeEvent(const std::string& key);
    // Reports the time since the start of key when it is above 0 and at most maxMillSecond.
    void EndStatisticTimeEvent(const std::string& key, double maxMillSecond, bool isLog);
    void DeleteStatisticTimeEvent(const std::string& key);
    void SendFBEvent(const std::string& key);
    void SendFBEvent(const std::string& key, double value);
    void SendFBEvent(const std::string& key, const std::string& value);
    void SendFBEvent(const std::string& key, const FBParams& parameters);
    void SendFBEvent(const std::string& key, double valueToSum, const std::string& parametersJson);
    void SendFBEvent(const std::string& key, double valueToSum, const FBParams& parameters);
    // Sends the install referrer to the server when the native side has one.
    void SendAdwords();

    // Interstitials: shown, and the callback remembered, only when the probability gate allows.
    void ShowInterstitialAd(const std::string& placement, CallBack callback);
    void ShowClosePanelInterstitialAd(CallBack callback);
    void ShowGetRewardInterstitialAd(CallBack callback);
    void ShowGameEndInterstitialAd(CallBack callback);
    bool CanShowInterstitial();
    void preClosePanelLoadInterstitialAd();
    void preGetRewardLoadInterstitialAd();
    void preGetRewardInterstitialAd();
    bool isPreLoadIntersititialAd();

    // Rewarded video.
    void ShowVideoAd(CallBack callback);
    void ShowVideoAd(const std::string& videoAdId, CallBack callback);
    void PreloadVideoAd();
    void PreloadVideoAd(const std::string& videoAdId);
    void StartBindVideoAdState(CallBack func);
    void EndBindVideoAdState();
    void RefreshVideoAdState();

    // Sharing.
    void Share(const std::string& code, bool isWhitelist);
    void PayPalTrialShare();

    // Pushes scheduled by the server; times are Unix seconds of the device clock.
    void SendTestPush(const std::string& type, const std::string& content, const std::string& title,
                      std::int32_t second);
    void SendOncePush(const std::string& type, const std::string& content, const std::string& title,
                      std::int32_t hour);
    void SendPush(const std::string& type, const std::string& content, const std::string& title,
                  std::int32_t dayOffset, std::int32_t hour, std::int32_t minute, std::int32_t interval);
    void SendClearPush(const std::optional<std::vector<std::string>>& types);

    // The draw of the interstitial gate, uniform in [0, 1]; tests script it.
    std::function<float()> randomValue;

    bool isVideoAdFinish = false;

private:
    void OnReportError(const std::any& param);
    void OnLoginBindToken(const std::any& param);
    void OnSendAdwords(const std::any& param);
    void OnInterstitialAdClose(const std::any& param);
    void OnVideoAdIgnored(const std::any& param);
    void OnVideoAdFaiToLoaded(const std::any& param);
    void OnVideoAdOpen(const std::any& param);
    void OnVideoAdRewarded(const std::any& param);
    void OnVideoAdClosed(const std::any& param);
    void OnAdEvent(const std::any& param);
    void OnShowPlatformTipsUI(const std::any& param);
    void OnPush(Protocol::BaseS2CJsonProto& msg);
    void OnVideoAdCheck();
    void SetVideoAdPolling(bool active);
    void ShareText(const std::string& format, const std::string& code);
    // Sends a push starting at `start` and logs it under `operation`.
    void SendPushAt(const char* operation, const std::string& type, const std::string& content,
                    const std::string& title, std::int64_t start, std::int32_t interval, std::int64_t end);
    static bool IsNewUser();
    static const Protocol::S2C_reg_login_data* LoginData();
    static std::string TextOf(const std::any& param);
    static void TakeAndCall(CallBack& slot, bool value);

    CallBack interstitialAdCallBack;
    CallBack videoAdCallBack;
    std::map<std::string, double> timeEventStatisticDict;
    Quillon::TimerInfoPtr videoAdCheckTimer;
    CallBack onVideoAdStateFunc;
    Quillon::Subscriptions listeners;
};

} // namespace ProjectApp
