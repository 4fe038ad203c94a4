#pragma once
// The receiver of the native side's callbacks, a component on "[Channel]". The native side calls
// it by object name and callback name with one text argument; each callback logs its line and
// posts a channel message, whose listeners run on the main thread in a later frame. Callbacks may
// come from any thread: they do nothing but log and post.
//
// It also holds the native API object: when it is created it looks the native class up by name,
// takes the class's static instance and calls "init" on it.
#include <any>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "platform/NativeApi.h"

namespace ProjectApp {

class AndroidChannelCBApi : public Engine::Component {
public:
    // The project word in front of every native method name; set once at start-up.
    static inline std::string ApiPrefix;

    std::string className = "com.marrowind.quendra.QuendraApi";
    // The native API object; none for a receiver that serves the channel's defaults only.
    Platform::NativeApi* androidObject = nullptr;

    explicit AndroidChannelCBApi(bool bindNative = true) : bindNative_(bindNative) {}

    void Awake() override;
    // Native callbacks by name; the argument is the callback's text (none for sendAdwords).
    void OnMessage(const std::string& name, const std::any& arg) override;

    // Calls the native method "{ApiPrefix}_{name}". Errors of the call are not caught.
    Platform::NativeValue CallNative(const std::string& name, const Platform::NativeArgs& args = {}) const;

    void onAccountKitMobile(const std::string& mobile);
    void onLoginBindToken(const std::string& info);
    void shareSuccess(const std::string& isSuccess);
    void networkStatusChanged(const std::string& param);
    void onFirebaseToken(const std::string& s);
    void updatePersonInfo(const std::string& s);
    void updateAppLists(const std::string& s);
    void sendAdwords();
    void onInterstitialAdClose(const std::string& sdk);
    void onVideoAdLoadStart(const std::string& sdk);
    void onVideoAdLoaded(const std::string& sdk);
    void onVideoAdFaiToLoaded(const std::string& sdk);
    void onVideoAdOpen(const std::string& sdk);
    void onVideoAdClick(const std::string& sdk);
    void onVideoAdRewarded(const std::string& sdk);
    void onVideoAdClosed(const std::string& sdk);
    void onAdEvent(const std::string& s);
    void onAndroidLifecycleListener(const std::string& name);

private:
    static void Post(std::uint32_t msgId, const std::any& payload = {});

    bool bindNative_;
};

} // namespace ProjectApp
