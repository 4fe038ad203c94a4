/*
 * Joins the channel to the native side in both directions. Outgoing calls pass through
 * CallNative(), which adds the project prefix and needs the object bound in Awake(). Incoming
 * callbacks arrive by name in OnMessage(), which finds the member function in a table; that
 * function logs and usually hands a payload to Post() for the channel dispatcher. BaseChannel also
 * calls some callbacks directly to deliver its test results, so both origins reach listeners by
 * the same path.
 */
#include "channel/AndroidChannelCBApi.h"

#include "channel/ChannelText.h"
#include "framework/dispatcher/ChannelDispatcher.h"
#include "framework/dispatcher/ChannelRawMsg.h"
#include "framework/log/LogUtil.h"
#include "net/NetConst.h"

#include <fmt/format.h>

#include <unordered_map>

namespace ProjectApp {

using Quillon::ChannelRawMsg;
using Quillon::LogUtil;

// With bindNative_ false the pointer stays null: the callbacks still work, but CallNative()
// throws. "init" is called without the prefix that CallNative() adds.
void AndroidChannelCBApi::Awake() {
    if (!bindNative_) return;
    androidObject = &Platform::NativeApi::FindClass(className);
    androidObject->Call("init");
}

// Throws when Awake() bound no object. With an ApiPrefix of "abc", the name "lang" becomes the
// native method "abc_lang", so the prefix has to be set before the first call.
Platform::NativeValue AndroidChannelCBApi::CallNative(const std::string& name,
                                                      const Platform::NativeArgs& args) const {
    if (androidObject == nullptr) throw Platform::NativeMethodError("no native object behind the channel");
    return androidObject->Call(fmt::format("{0}_{1}", ApiPrefix, name), args);
}

// Dispatches by exact name, so the table's strings are the contract with the native side: renaming
// a member function is free, changing its string is not. An unknown name is ignored.
void AndroidChannelCBApi::OnMessage(const std::string& name, const std::any& arg) {
    using Handler = void (AndroidChannelCBApi::*)(const std::string&);
    // Built once, on the first call. C++ makes the initialization of a local static thread-safe,
    // which matters because callbacks may come from any thread; afterwards the table is only read.
    static const std::unordered_map<std::string, Handler> handlers = {
        {"onAccountKitMobile", &AndroidChannelCBApi::onAccountKitMobile},
        {"onLoginBindToken", &AndroidChannelCBApi::onLoginBindToken},
        {"shareSuccess", &AndroidChannelCBApi::shareSuccess},
        {"networkStatusChanged", &AndroidChannelCBApi::networkStatusChanged},
        {"onFirebaseToken", &AndroidChannelCBApi::onFirebaseToken},
        {"updatePersonInfo", &AndroidChannelCBApi::updatePersonInfo},
        {"updateAppLists", &AndroidChannelCBApi::updateAppLists},
        {"onInterstitialAdClose", &AndroidChannelCBApi::onInterstitialAdClose},
        {"onVideoAdLoadStart", &AndroidChannelCBApi::onVideoAdLoadStart},
        {"onVideoAdLoaded", &AndroidChannelCBApi::onVideoAdLoaded},
        {"onVideoAdFaiToLoaded", &AndroidChannelCBApi::onVideoAdFaiToLoaded},
        {"onVideoAdOpen", &AndroidChannelCBApi::onVideoAdOpen},
        {"onVideoAdClick", &AndroidChannelCBApi::onVideoAdClick},
        {"onVideoAdRewarded", &AndroidChannelCBApi::onVideoAdRewarded},
        {"onVideoAdClosed", &AndroidChannelCBApi::onVideoAdClosed},
        {"onAdEvent", &AndroidChannelCBApi::onAdEvent},
        {"onAndroidLifecycleListener", &AndroidChannelCBApi::onAndroidLifecycleListener},
    };
    // Handled apart from the table because sendAdwords() takes no argument and so does not fit the
    // Handler type.
    if (name == "sendAdwords") {
        sendAdwords();
        return;
    }
    const auto it = handlers.find(name);
    if (it == handlers.end()) return; // other components of the object may take it
    // The pointer form of any_cast gives null instead of throwing when the argument is missing or
    // is not a std::string. The handler then runs with an empty text.
    const auto* text = std::any_cast<std::string>(&arg);
    (this->*it->second)(text != nullptr ? *text : std::string());
}

void AndroidChannelCBApi::Post(std::uint32_t msgId, const std::any& payload) {
    // No dispatcher (the application has quit) means nobody is left to hear it.
    if (auto* dispatcher = Quillon::ChannelDispatcher::Instance()) dispatcher->Dispatch(msgId, payload);
}

void AndroidChannelCBApi::onAccountKitMobile(const std::string& mobile) {
    LogUtil::Log("[Channel]响应验证手机号 mobile:" + mobile);
    Post(ChannelRawMsg::OnAccountKitMobile, mobile);
}

void AndroidChannelCBApi::onLoginBindToken(const std::string& info) {
    LogUtil::Log("[Channel]响应登入后绑定Token info:" + info);
    Post(ChannelRawMsg::OnLoginBindToken, info);
}

// The text becomes a bool before posting, so listeners have to read the payload as bool, not as a
// string.
void AndroidChannelCBApi::shareSuccess(const std::string& isSuccess) {
    const bool success = ChannelText::ParseBool(isSuccess);
    LogUtil::Log("[Channel]响应是否分享成功 isSuccess:" + ChannelText::FromBool(success));
    Post(ChannelRawMsg::ShareSuccess, success);
}

// The text picks the message id only. The bool payload is read separately, so the two can disagree
// if the network has changed again in between.
void AndroidChannelCBApi::networkStatusChanged(const std::string& param) {
    const bool connected = ChannelText::ParseBool(param);
    LogUtil::Log(std::string("[Channel]响应网络连接状态变化:") + (connected ? "已连接" : "已断开"));
    // Listeners get the network flag as it reads now, not the text that announced the change.
    Post(connected ? ChannelRawMsg::NetworkStatusChanged_True : ChannelRawMsg::NetworkStatusChanged_False,
         Quillon::NetConst::IsNetAvailable());
}

// Ends at the log line: no message is posted, so listeners hear nothing of a new token. The next
// two callbacks behave the same way.
void AndroidChannelCBApi::onFirebaseToken(const std::string& s) {
    LogUtil::Log("[Channel]响应FirebaseToken s:" + s);
}

void AndroidChannelCBApi::updatePersonInfo(const std::string& s) {
    LogUtil::Log("[Channel]响应更新用户信息 s:" + s);
}

void AndroidChannelCBApi::updateAppLists(const std::string& s) {
    LogUtil::Log("[Channel]响应更新应用列表 s:" + s);
}

// Posts with the default payload, an empty std::any, so listeners must not expect a value in it.
void AndroidChannelCBApi::sendAdwords() {
    LogUtil::Log("[Channel]响应发送Adwords");
    Post(ChannelRawMsg::SendAdwords);
}

// The payload is whatever text the caller gave: showInterstitialAd() of the default channel passes
// its ad key here.
void AndroidChannelCBApi::onInterstitialAdClose(const std::string& sdk) {
    LogUtil::Log("[Channel]响应插屏广告结束得到奖励 sdk:" + sdk);
    Post(ChannelRawMsg::OnInterstitialAdClose, sdk);
}

void AndroidChannelCBApi::onVideoAdLoadStart(const std::string& sdk) {
    LogUtil::Log("[Channel]响应视频广告开始加载 sdk:" + sdk);
    Post(ChannelRawMsg::OnVideoAdLoadStart, sdk);
}

void AndroidChannelCBApi::onVideoAdLoaded(const std::string& sdk) {
    LogUtil::Log("[Channel]响应视频广告加载成功 sdk:" + sdk);
    Post(ChannelRawMsg::OnVideoAdLoaded, sdk);
}

// The spelling "FaiToLoaded" also stands in the handler table's string, which has to keep matching
// the name the caller sends.
void AndroidChannelCBApi::onVideoAdFaiToLoaded(const std::string& sdk) {
    LogUtil::Log("[Channel]响应视频广告加载失败 sdk:" + sdk);
    Post(ChannelRawMsg::OnVideoAdFaiToLoaded, sdk);
}

void AndroidChannelCBApi::onVideoAdOpen(const std::string& sdk) {
    LogUtil::Log("[Channel]响应开始播放视频广告 sdk:" + sdk);
    Post(ChannelRawMsg::OnVideoAdOpen, sdk);
}

void AndroidChannelCBApi::onVideoAdClick(const std::string& sdk) {
    LogUtil::Log("[Channel]响应点击了视频广告 sdk:" + sdk);
    Post(ChannelRawMsg::OnVideoAdClick, sdk);
}

// The default channel's showVideoAd() calls this directly, so a listener for the reward works the
// same with or without a native side.
void AndroidChannelCBApi::onVideoAdRewarded(const std::string& sdk) {
    LogUtil::Log("[Channel]响应视频广告看完得到奖励 sdk:" + sdk);
    Post(ChannelRawMsg::OnVideoAdRewarded, sdk);
}

void AndroidChannelCBApi::onVideoAdClosed(const std::string& sdk) {
    LogUtil::Log("[Channel]响应视频广告关闭 sdk:" + sdk);
    Post(ChannelRawMsg::OnVideoAdClosed, sdk);
}

// The text is posted unparsed; making sense of it is left to the listeners.
void AndroidChannelCBApi::onAdEvent(const std::string& s) {
    LogUtil::Log("[Channel]响应广告统计事件 s:" + s);
    Post(ChannelRawMsg::OnAdEvent, s);
}

// The name is in the table, but the callback neither logs nor posts.
void AndroidChannelCBApi::onAndroidLifecycleListener(const std::string&) {}

} // namespace ProjectApp
