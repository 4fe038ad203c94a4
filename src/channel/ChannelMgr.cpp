/*
 * Sits between game code and the active channel. Requests go out through Channel::Current, which
 * must exist before they are made; native events come back as ChannelDispatcher messages and end
 * as stored callbacks, server messages or tips. Init wires the listeners, StartUp adds the paused
 * timer that polls for a loaded video, and Dispose undoes both. The interstitial and the video
 * each have one callback slot, filled by the show call and emptied by the event that ends the ad.
 * One cached ready flag ties together the video binding methods, the timer and the reward and
 * close events.
 */
#include "channel/ChannelMgr.h"

#include "appmsg/ChannelMsg.h"
#include "channel/AdsConst.h"
#include "channel/Channel.h"
#include "channel/ChannelText.h"
#include "channel/FirebaseUserInfo.h"
#include "channel/ShareContent.h"
#include "channel/StatisticConst.h"
#include "config/AppCommonVOStatic.h"
#include "engine/Clock.h"
#include "framework/Delegate.h"
#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/AppMsg.h"
#include "framework/dispatcher/ChannelDispatcher.h"
#include "framework/dispatcher/ChannelRawMsg.h"
#include "framework/launch/App.h"
#include "framework/log/LogUtil.h"
#include "framework/time/DateTimeMgr.h"
#include "framework/timer/TimerUtil.h"
#include "net/WSNetDispatcher.h"
#include "net/protocol/LoginProto.h"
#include "net/protocol/ReportProto.h"
#include "net/protocol/SerializeUtil.h"
#include "net/protocol/WSNetMsg.h"

#include <fmt/format.h>

#include <random>
#include <stdexcept>

namespace ProjectApp {

using Quillon::ChannelRawMsg;
using Quillon::LogUtil;
using Quillon::MakeDelegate;

namespace {

// The engine is seeded on the first call and kept, so later draws continue one sequence instead of
// starting over.
float UniformDraw() {
    static std::mt19937 engine{std::random_device{}()};
    // Both ends included: a draw of exactly 1 is possible, as the gate's edge expects.
    return std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(engine);
}

} // namespace

void ChannelMgr::Init() {
    // A source set before Init is kept, which lets a caller fix the draws that decide on
    // interstitials.
    if (!randomValue) randomValue = UniformDraw;
    // Without a channel dispatcher these subscriptions are skipped and not tried again later, so
    // it has to exist before Init. The same goes for the server dispatcher below.
    if (auto* channel = Quillon::ChannelDispatcher::Instance()) {
        // Collects each subscription in listeners, so that Dispose can drop them together with one
        // Clear.
        const auto wire = [&](std::uint32_t id, auto delegate) {
            listeners += channel->Subscribe(id, delegate);
        };
        wire(ChannelRawMsg::ReportError, MakeDelegate<&ChannelMgr::OnReportError>(this));
        wire(ChannelRawMsg::OnLoginBindToken, MakeDelegate<&ChannelMgr::OnLoginBindToken>(this));
        wire(ChannelRawMsg::SendAdwords, MakeDelegate<&ChannelMgr::OnSendAdwords>(this));
        wire(ChannelRawMsg::OnInterstitialAdClose, MakeDelegate<&ChannelMgr::OnInterstitialAdClose>(this));
        // Load start, loaded and click share one empty handler: readiness is found by asking the
        // channel, not from these events.
        wire(ChannelRawMsg::OnVideoAdLoadStart, MakeDelegate<&ChannelMgr::OnVideoAdIgnored>(this));
        wire(ChannelRawMsg::OnVideoAdLoaded, MakeDelegate<&ChannelMgr::OnVideoAdIgnored>(this));
        wire(ChannelRawMsg::OnVideoAdFaiToLoaded, MakeDelegate<&ChannelMgr::OnVideoAdFaiToLoaded>(this));
        wire(ChannelRawMsg::OnVideoAdOpen, MakeDelegate<&ChannelMgr::OnVideoAdOpen>(this));
        wire(ChannelRawMsg::OnVideoAdClick, MakeDelegate<&ChannelMgr::OnVideoAdIgnored>(this));
        wire(ChannelRawMsg::OnVideoAdRewarded, MakeDelegate<&ChannelMgr::OnVideoAdRewarded>(this));
        wire(ChannelRawMsg::OnVideoAdClosed, MakeDelegate<&ChannelMgr::OnVideoAdClosed>(this));
        wire(ChannelRawMsg::OnAdEvent, MakeDelegate<&ChannelMgr::OnAdEvent>(this));
    }
    listeners += Quillon::AppDispatcher::Instance().Subscribe(
        Quillon::AppMsg::UI_ShowPlatformTipsUI, MakeDelegate<&ChannelMgr::OnShowPlatformTipsUI>(this));
    if (auto* server = Quillon::WSNetDispatcher::Instance())
        listeners += server->Subscribe(Protocol::WSNetMsg::S2C_push, MakeDelegate<&ChannelMgr::OnPush>(this));
}

// Must run once the global timer exists. Until then SetVideoAdPolling does nothing, because it
// checks for the timer first.
void ChannelMgr::StartUp() {
    Quillon::Timer* timer = Quillon::TimerUtil::GlobalTimer();
    if (timer == nullptr) throw std::logic_error("[ChannelMgr]StartUp needs the global timer");
    // The loop captures this, so the timer must be gone before the manager is; Dispose takes care
    // of that.
    videoAdCheckTimer =
        timer->AddLoopTimer(loopCheckVideoAdTime, [this](Quillon::TimerInfo&) { OnVideoAdCheck(); });
    // Starts paused. StartBindVideoAdState and RefreshVideoAdState switch it on when no video is
    // ready.
    videoAdCheckTimer->SetActive(false);
}

void ChannelMgr::Dispose() {
    listeners.Clear();
    if (videoAdCheckTimer) videoAdCheckTimer->Dispose();
    // With the pointer empty, a late SetVideoAdPolling is ignored instead of touching a disposed
    // timer.
    videoAdCheckTimer.reset();
    BaseMgr::Dispose();
}

// ---- the logged-in account

bool ChannelMgr::IsNewUser() {
    // With no hook installed the account counts as not new, so the ordinary statistic keys are
    // used.
    return Login.isNewUser && Login.isNewUser();
}

// Null when no hook is installed or the hook has nothing to give; callers check it and fall back
// to zero or empty text.
const Protocol::S2C_reg_login_data* ChannelMgr::LoginData() {
    return Login.loginData ? Login.loginData() : nullptr;
}

std::string ChannelMgr::TextOf(const std::any& param) {
    // A payload of another kind counts as absent.
    const auto* text = std::any_cast<std::string>(&param);
    // The cast matches the exact type, so even a payload holding a const char* reads as empty
    // text.
    return text != nullptr ? *text : std::string();
}

void ChannelMgr::TakeAndCall(CallBack& slot, bool value) {
    // Taken out first: each callback runs at most once, even if it asks for a new ad.
    CallBack callback = std::move(slot);
    // A moved-from callback is not guaranteed to be empty, so the slot is cleared explicitly. This
    // must come before the call, or a callback stored by the call itself would be wiped.
    slot = nullptr;
    if (callback) callback(value);
}

// ---- statistics

void ChannelMgr::SendStatisticEvent(const std::string& key) {
    Channel::Current->onEvent(key);
}

void ChannelMgr::SendStatisticEventWithParam(const std::string& key, const std::string& param) {
    Channel::Current->onEventParam(key, param);
}

void ChannelMgr::SendStatisticEventWithTime(const std::string& key, std::int32_t value, bool isLog) {
    Channel::Current->onEventValue(key, value, isLog);
}

void ChannelMgr::StartStatisticTimeEvent(const std::string& key) {
    // Starting a key that is already running overwrites its start time, so the measurement begins
    // again.
    timeEventStatisticDict[key] = static_cast<double>(Engine::Clock::Current().UnixMilliseconds());
}

// Sends the milliseconds since StartStatisticTimeEvent if they are above zero and at most
// maxMillSecond. Started at 10000 and ended at 12500, a limit of 5000 sends 2500, while a limit of
// 2000 sends nothing. The limit must itself fit in 32 bits, since the elapsed time is narrowed to
// that.
void ChannelMgr::EndStatisticTimeEvent(const std::string& key, double maxMillSecond, bool isLog) {
    const auto it = timeEventStatisticDict.find(key);
    if (it == timeEventStatisticDict.end()) return;
    const double elapsed = static_cast<double>(Engine::Clock::Current().UnixMilliseconds()) - it->second;
    // Removed before the range check, so a rejected measurement is used up too and a second End
    // for the key does nothing.
    timeEventStatisticDict.erase(it);
    if (elapsed > 0 && elapsed <= maxMillSecond)
        SendStatisticEventWithTime(key, static_cast<std::int32_t>(elapsed), isLog);
}

void ChannelMgr::DeleteStatisticTimeEvent(const std::string& key) {
    timeEventStatisticDict.erase(key);
}

void ChannelMgr::SendFBEvent(const std::string& key) {
    Channel::Current->onFBEvent(key);
}

void ChannelMgr::SendFBEvent(const std::string& key, double value) {
    Channel::Current->onFBEvent(key, value);
}

void ChannelMgr::SendFBEvent(const std::string& key, const std::string& value) {
    Channel::Current->onFBEvent(key, value);
}

void ChannelMgr::SendFBEvent(const std::string& key, const FBParams& parameters) {
    // The dumped JSON goes through the same string overload as a plain text value, so the channel
    // sees no difference between the two.
    Channel::Current->onFBEvent(key, parameters.dump());
}

void ChannelMgr::SendFBEvent(const std::string& key, double valueToSum, const std::string& parametersJson) {
    Channel::Current->onFBEvent(key, valueToSum, parametersJson);
}

void ChannelMgr::SendFBEvent(const std::string& key, double valueToSum, const FBParams& parameters) {
    Channel::Current->onFBEvent(key, valueToSum, parameters.dump());
}

void ChannelMgr::SendAdwords() {
    const std::string referrer = Channel::Current->getAdWords();
    // Empty text means there is no referrer to report, so no message goes to the server.
    if (referrer.empty()) return;
    Protocol::C2S_adwords msg;
    msg.data = Protocol::C2S_adwords_data{referrer};
    msg.Send();
    LogUtil::Log("[ChannelMgr]SendAdwords adwords:" + referrer);
}

// ---- interstitials

bool ChannelMgr::CanShowInterstitial() {
    const auto* login = LoginData();
    const double idp = login != nullptr && login->basic ? login->basic->IDP : 0.0;
    const float probability = static_cast<float>(idp / 100.0);
    // Also the path taken without login data or its basic part, since IDP then reads as 0. It
    // returns before a random number is used.
    if (probability == 0.0f) {
        LogUtil::Log("[ChannelMgr]CanShowInterstitial 不显示插屏 IDP:" + ChannelText::FromDouble(idp) +
                     " probability:" + fmt::format("{}", probability));
        return false;
    }
    const float randomSeed = randomValue ? randomValue() : UniformDraw();
    // Strictly less, so even an IDP of 100 refuses on a draw of exactly 1.
    const bool show = randomSeed < probability;
    LogUtil::Log("[ChannelMgr]CanShowInterstitial probability:" + fmt::format("{}", probability) +
                 " randomSeed:" + fmt::format("{}", randomSeed) + " 是否显示插屏" +
                 ChannelText::FromBool(show));
    return show;
}

void ChannelMgr::ShowInterstitialAd(const std::string& placement, CallBack callback) {
    // When the draw refuses, the callback is dropped without being called, so callers must not
    // make their next step depend on it.
    if (!CanShowInterstitial()) return;
    // Stored before the ad is requested, so a close event raised during the call already finds it.
    // A callback still waiting from an earlier ad is replaced without running.
    interstitialAdCallBack = std::move(callback);
    Channel::Current->showInterstitialAd(placement);
    SendStatisticEvent(IsNewUser() ? StatisticConst::new_user_interstitial_ad_show
                                   : StatisticConst::interstitial_ad_show);
}

void ChannelMgr::ShowClosePanelInterstitialAd(CallBack callback) {
    ShowInterstitialAd(AdsConst::ClosePanel_InterstitialAdId, std::move(callback));
}

void ChannelMgr::ShowGetRewardInterstitialAd(CallBack callback) {
    ShowInterstitialAd(AdsConst::GetReward_InterstitialAdId, std::move(callback));
}

void ChannelMgr::ShowGameEndInterstitialAd(CallBack callback) {
    ShowInterstitialAd(AdsConst::GameOver_InterstitialAdId, std::move(callback));
}

void ChannelMgr::preClosePanelLoadInterstitialAd() {
    Channel::Current->preLoadInterstitialAd(AdsConst::ClosePanel_InterstitialAdId);
}

void ChannelMgr::preGetRewardLoadInterstitialAd() {
    Channel::Current->preLoadInterstitialAd(AdsConst::GetReward_InterstitialAdId);
}

void ChannelMgr::preGetRewardInterstitialAd() {
    // Loads the game-over placement, the one ShowGameEndInterstitialAd shows, not the reward one.
    Channel::Current->preLoadInterstitialAd(AdsConst::GameOver_InterstitialAdId);
}

bool ChannelMgr::isPreLoadIntersititialAd() {
    // Answers for the close-panel placement alone; the other two placements are not checked.
    return Channel::Current->isPreLoadIntersititialAd(AdsConst::ClosePanel_InterstitialAdId);
}

// ---- rewarded video

void ChannelMgr::ShowVideoAd(CallBack callback) {
    ShowVideoAd(AdsConst::Video_AdId, std::move(callback));
}

// Plays the video if it is loaded and leaves the answer to the reward, close or failure event.
// Otherwise it starts loading, shows the loading tip and answers false at once, so the player has
// to ask again later.
void ChannelMgr::ShowVideoAd(const std::string& videoAdId, CallBack callback) {
    if (Channel::Current->isPreLoadVideoAdSuccess(videoAdId)) {
        // The wait display and the callback are both in place before showVideoAd, so events raised
        // inside that call find them. The open, reward, close and failure handlers hide the
        // display.
        Quillon::App::DisplayWaitTimeUI(5.0f, [] { Quillon::App::ShowPlatformTipsUI(VideoAdFailedInfo); });
        videoAdCallBack = std::move(callback);
        Channel::Current->showVideoAd(videoAdId, 0);
        SendStatisticEvent(IsNewUser() ? StatisticConst::new_user_video_ad_play
                                       : StatisticConst::video_ad_play);
        return;
    }
    Channel::Current->preLoadVideoAd(videoAdId);
    Quillon::App::ShowPlatformTipsUI(VideoAdLoadingInfo);
    if (callback) callback(false);
}

void ChannelMgr::PreloadVideoAd() {
    PreloadVideoAd(AdsConst::Video_AdId);
}

void ChannelMgr::PreloadVideoAd(const std::string& videoAdId) {
    Channel::Current->preLoadVideoAd(videoAdId);
}

void ChannelMgr::SetVideoAdPolling(bool active) {
    if (videoAdCheckTimer) videoAdCheckTimer->SetActive(active);
}

// Keeps one observer, replacing any earlier one, and tells it the current state right away. If no
// video is ready it hears false first, and a later poll reports true.
void ChannelMgr::StartBindVideoAdState(CallBack func) {
    onVideoAdStateFunc = std::move(func);
    // The cached flag answers without asking the channel; RefreshVideoAdState clears it once the
    // video has been used up.
    if (isVideoAdFinish) {
        if (onVideoAdStateFunc) onVideoAdStateFunc(true);
        return;
    }
    if (Channel::Current->isPreLoadVideoAdSuccess(AdsConst::Video_AdId)) {
        isVideoAdFinish = true;
        if (onVideoAdStateFunc) onVideoAdStateFunc(true);
        return;
    }
    if (onVideoAdStateFunc) onVideoAdStateFunc(false);
    SetVideoAdPolling(true);
    PreloadVideoAd();
}

void ChannelMgr::OnVideoAdCheck() {
    if (!isVideoAdFinish) {
        if (!Channel::Current->isPreLoadVideoAdSuccess(AdsConst::Video_AdId)) {
            // Each tick without a ready video asks for the load again, so a failed load is retried
            // for as long as polling runs.
            PreloadVideoAd();
            return;
        }
        isVideoAdFinish = true;
        if (onVideoAdStateFunc) onVideoAdStateFunc(true);
    }
    // Also reached when the flag was set elsewhere, in which case the tick just stops the polling
    // without a second notice.
    SetVideoAdPolling(false);
}

void ChannelMgr::RefreshVideoAdState() {
    // Another video is already loaded, so the flag, the observer and the timer stay as they are.
    if (Channel::Current->isPreLoadVideoAdSuccess(AdsConst::Video_AdId)) return;
    isVideoAdFinish = false;
    if (onVideoAdStateFunc) onVideoAdStateFunc(false);
    SetVideoAdPolling(true);
    PreloadVideoAd();
}

void ChannelMgr::EndBindVideoAdState() {
    // The ready flag is kept, so the next StartBindVideoAdState can still answer true at once.
    onVideoAdStateFunc = nullptr;
    SetVideoAdPolling(false);
}

// ---- sharing

void ChannelMgr::ShareText(const std::string& format, const std::string& code) {
    // The pattern is chosen at run time, so fmt checks it only here and throws if it is malformed.
    // The project word is its first argument and the code its second.
    const std::string text = fmt::format(fmt::runtime(format), ShareProjectWord, code);
    const auto* login = LoginData();
    const Protocol::ShareLinks* links =
        login != nullptr && login->conf && login->conf->share_links ? &*login->conf->share_links : nullptr;
    // Without links from the login the texts still go out, just without an address.
    const std::string whatsapp = links != nullptr ? links->whatsapp.value_or("") : "";
    const std::string more = links != nullptr ? links->more.value_or("") : "";
    // The code is appended after the address as well, so each link must end in a form that can
    // take it directly.
    ShareContent content{text + whatsapp + code, text + more + code};
    Channel::Current->share(Protocol::SerializeUtil::SerializeObject(content));
}

void ChannelMgr::Share(const std::string& code, bool isWhitelist) {
    LogUtil::Log("[ChannelMgr]分享 code:" + code + " isWhitelist:" + ChannelText::FromBool(isWhitelist));
    ShareText(isWhitelist ? AppCommonVOStatic::ShareContentWhiteList
                          : AppCommonVOStatic::ShareContentBlackList,
              code);
    SendStatisticEvent(IsNewUser() ? StatisticConst::new_user_share : StatisticConst::share);
}

void ChannelMgr::PayPalTrialShare() {
    const auto* login = LoginData();
    // Without a login the code is empty, and the share still goes out.
    const std::string code = login != nullptr ? login->invite_code.value_or("") : "";
    LogUtil::Log("[ChannelMgr]PayPal体验卡分享 code:" + code + " ");
    ShareText(AppCommonVOStatic::ShareContentPayPalTrial, code);
    SendStatisticEvent(StatisticConst::paypaltrial_share);
}

// ---- pushes

void ChannelMgr::SendPushAt(const char* operation, const std::string& type, const std::string& content,
                            const std::string& title, std::int64_t start, std::int32_t interval,
                            std::int64_t end) {
    Protocol::C2S_push msg;
    auto& data = *msg.data;
    data.type = type;
    data.content = content;
    // An empty title and a zero start are left unset in the message, while interval and end are
    // sent even when they are 0.
    if (!title.empty()) data.title = title;
    // The server message carries times as 32-bit seconds, which holds dates up to January 2038.
    if (start != 0) data.start = static_cast<std::int32_t>(start);
    data.interval = interval;
    data.end = static_cast<std::int32_t>(end);
    msg.Send();
    LogUtil::Log(std::string("[ChannelMgr]") + operation + " 推送消息将于：" +
                 Quillon::DateTimeMgr::TimestampToString(start) + " 开始推送");
}

void ChannelMgr::SendTestPush(const std::string& type, const std::string& content, const std::string& title,
                              std::int32_t second) {
    const std::int64_t start = Quillon::DateTimeMgr::Instance().GetCurrTimestamp() + second;
    SendPushAt("SendTestPush", type, content, title, start, 0, 0);
}

void ChannelMgr::SendOncePush(const std::string& type, const std::string& content, const std::string& title,
                              std::int32_t hour) {
    // Widened to 64 bits before multiplying, so a large hour count cannot overflow.
    const std::int64_t start =
        Quillon::DateTimeMgr::Instance().GetCurrTimestamp() + std::int64_t{hour} * 3600;
    SendPushAt("SendOncePush", type, content, title, start, 0, 0);
}

// Counts from today's midnight, not from now: day offset 1, hour 9 and minute 30 give 86400 +
// 32400 + 1800 = 120600 seconds after it. Offset 0 with an hour already past yields a start in the
// past, which is sent unchanged.
void ChannelMgr::SendPush(const std::string& type, const std::string& content, const std::string& title,
                          std::int32_t dayOffset, std::int32_t hour, std::int32_t minute,
                          std::int32_t interval) {
    const Quillon::DateTime now = Quillon::DateTimeMgr::GetCurrDateTime();
    const auto midnight = static_cast<std::int64_t>(
        Quillon::DateTimeMgr::GetTimeStamp(Quillon::DateTime::FromParts(now.Year(), now.Month(), now.Day())));
    const std::int64_t start =
        midnight + std::int64_t{dayOffset} * 86400 + std::int64_t{hour} * 3600 + std::int64_t{minute} * 60;
    // A repeating push stops after fifteen days.
    const std::int64_t end = interval > 0 ? midnight + 1296000 : 0;
    SendPushAt("SendPush", type, content, title, start, interval, end);
}

void ChannelMgr::SendClearPush(const std::optional<std::vector<std::string>>& types) {
    // No list sends nothing, whereas an empty list is still sent to the server.
    if (!types) return;
    Protocol::C2S_clear_push msg;
    msg.data->types = *types;
    msg.Send();
    LogUtil::Log("[ChannelMgr]清除推送");
}

// ---- listeners

void ChannelMgr::OnReportError(const std::any& param) {
    Channel::Current->reportError(TextOf(param));
}

void ChannelMgr::OnLoginBindToken(const std::any& param) {
    const std::string json = TextOf(param);
    if (json.empty()) return;
    const auto info = Protocol::SerializeUtil::DeserializeObject<FirebaseUserInfo>(json);
    // Sent out again under another id as a parsed object, so listeners to that id need not handle
    // the JSON.
    if (auto* channel = Quillon::ChannelDispatcher::Instance())
        channel->Dispatch(ChannelMsg::OnLoginBindToken, info);
}

void ChannelMgr::OnSendAdwords(const std::any&) {
    SendAdwords();
}

void ChannelMgr::OnInterstitialAdClose(const std::any&) {
    // Closing is the one outcome reported for an interstitial, so its callback receives true.
    TakeAndCall(interstitialAdCallBack, true);
}

void ChannelMgr::OnVideoAdIgnored(const std::any&) {}

void ChannelMgr::OnVideoAdFaiToLoaded(const std::any&) {
    // The requester hears false first; then the wait display gives way to the failure tip and a
    // new load of the default video starts.
    TakeAndCall(videoAdCallBack, false);
    Quillon::App::HideWaitUI();
    Quillon::App::ShowPlatformTipsUI(VideoAdFailedInfo);
    PreloadVideoAd();
}

void ChannelMgr::OnVideoAdOpen(const std::any&) {
    Quillon::App::HideWaitUI();
}

void ChannelMgr::OnVideoAdRewarded(const std::any&) {
    // Takes the callback with true, so the close event that follows finds the slot empty and
    // cannot report false for a video that earned its reward.
    TakeAndCall(videoAdCallBack, true);
    RefreshVideoAdState();
    Quillon::App::HideWaitUI();
    SendStatisticEvent(IsNewUser() ? StatisticConst::new_user_video_ad_complete
                                   : StatisticConst::video_ad_complete);
}

void ChannelMgr::OnVideoAdClosed(const std::any&) {
    // Reaches a waiting callback only if no reward came first, which makes false mean the video
    // was closed early.
    TakeAndCall(videoAdCallBack, false);
    RefreshVideoAdState();
    Quillon::App::HideWaitUI();
}

void ChannelMgr::OnAdEvent(const std::any& param) {
    const std::string json = TextOf(param);
    if (json.empty()) return;
    Protocol::C2S_ad_event msg;
    // Parsed into the message type before sending, so the server gets the known fields rather than
    // the raw native text.
    msg.data = Protocol::SerializeUtil::DeserializeObject<Protocol::C2S_ad_event_data>(json);
    msg.Send();
    LogUtil::Log("[ChannelMgr]OnAdEvent");
}

void ChannelMgr::OnShowPlatformTipsUI(const std::any& param) {
    Channel::Current->toast(TextOf(param));
}

void ChannelMgr::OnPush(Protocol::BaseS2CJsonProto& msg) {
    // A reply carrying an error is dropped silently; a good one is only logged.
    if (!msg.err.empty()) return;
    LogUtil::Log("[ChannelMgr]响应推送回调 msg: " + msg.GetJson());
}

} // namespace ProjectApp
