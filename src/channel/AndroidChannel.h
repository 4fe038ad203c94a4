#pragma once
// The channel of a build with a native side: device facts, clipboard, toasts, statistics and
// error reports go to the native API object by method name; sign-in, sharing and the store pages
// only log, where the defaults would answer with test results. Operations whose default is a log
// line already (the ads, Facebook and level statistics, feedback) are not overridden.
#include "channel/BaseChannel.h"
#include "platform/NativeValue.h"

namespace ProjectApp {

class AndroidChannel : public BaseChannel {
public:
    std::string lang() override;
    std::string dev_fac() override;
    std::int32_t sdk_int() override;
    std::string dev_model() override;
    bool isRoot() override;
    bool isProxy() override;
    bool isVPN() override;
    std::string pg() override;
    std::int32_t ver_code() override;
    std::string ver() override;
    std::string os_ver() override;
    std::string channel() override;
    std::string imsi() override;
    std::string aid() override;
    std::string idfa() override;
    std::string umid() override;
    std::string hash() override;
    bool debug() override;
    std::string network() override;
    bool isNetworkAvailable() override;

    std::string getFirebaseToken() override;
    bool firebaseIsLogin() override;
    std::string getAdWords() override;
    void clearAdWords() override;
    void accountKitTokenCheck(const std::string& mobile) override;
    void facebookLogin() override;
    void googleLogin() override;
    void sendUID(const std::string& uid) override;
    void directorInitSuccess() override;
    void copy(const std::string& text, const std::string& hint) override;
    void share(const std::string& jsonShareContent) override;
    void toast(const std::string& text) override;
    void openAppInGooglePlay() override;
    void updateApp(const std::string& json) override;
    bool checkAppInstalled(const std::string& pg) override;

    void onEvent(const std::string& key) override;
    void onEventParam(const std::string& key, const std::string& value) override;
    void onEventValue(const std::string& key, std::int32_t value, bool isLog) override;

    void reportError(const std::string& errorMsg) override;

    // Whether the expansion files of the install are there.
    bool IsObbExist();

protected:
    AndroidChannelCBApi& AttachReceiver(Engine::SceneObject& root) override;

private:
    std::string CallString(const char* name, const Platform::NativeArgs& args = {});
    std::int32_t CallInt(const char* name);
    bool CallBool(const char* name, const Platform::NativeArgs& args = {});
    void CallVoid(const char* name, const Platform::NativeArgs& args = {});
};

} // namespace ProjectApp
