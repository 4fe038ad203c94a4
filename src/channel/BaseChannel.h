#pragma once
// The game's view of the phone's native side. Every operation has a default that works with no
// native side at all (fixed test values and log lines), so login, reward cards and statistics run
// anywhere; AndroidChannel overrides what the native side serves. Called on the main thread.
//
// A string getter that the native side answers with null reads as the empty text.
#include <cstdint>
#include <string>

#include "engine/Handle.h"

namespace Engine {
class SceneObject;
}

namespace ProjectApp {

class AndroidChannelCBApi;

class BaseChannel {
public:
    static constexpr const char* TestFirebaseToken = "desktop-test-firebase-token";
    static constexpr const char* TestMobile = "+10000000000";
    static constexpr const char* PlaceholderStoreUrl = "https://www.example.com/";
    static constexpr const char* NewAidKey = "Channel_newAidTest";

    virtual ~BaseChannel() = default;

    // Attaches the receiver to `root` and reads the language code.
    void Init(Engine::SceneObject& root);

    // Device and app information.
    virtual std::string lang();
    virtual std::string dev_fac();
    virtual std::int32_t sdk_int();
    virtual std::string dev_model();
    virtual bool isRoot();
    virtual bool isProxy();
    virtual bool isVPN();
    virtual std::string pg();
    virtual std::int32_t ver_code();
    virtual std::string ver();
    virtual std::string os_ver();
    virtual std::string channel();
    virtual std::string imsi();
    virtual std::string aid();
    virtual std::string idfa();
    virtual std::string umid();
    virtual std::string hash();
    virtual bool debug();
    virtual std::string network();
    virtual bool isNetworkAvailable();

    // Accounts and sign-in.
    virtual std::string getFirebaseToken();
    virtual bool firebaseIsLogin();
    virtual std::string getAdWords();
    virtual void clearAdWords();
    virtual void firebaseSignOut();
    virtual void accountKitTokenCheck(const std::string& mobile);
    virtual void facebookLogin();
    virtual void googleLogin();
    virtual void sendUID(const std::string& uid);
    virtual void directorInitSuccess();
    virtual void hideSplashPage();
    virtual void feedback(const std::string& mailbox);
    virtual void copy(const std::string& text, const std::string& hint);
    virtual void share(const std::string& jsonShareContent);
    virtual void toast(const std::string& text);
    virtual void openAppInGooglePlay();
    virtual void updateApp(const std::string& json);

    // Ads: the game's ads run elsewhere, so these keep their defaults in every build.
    virtual void setAdConfig(const std::string& adsConfig);
    virtual void setAdLimitConfig(const std::string& adLimitJson);
    virtual void setIntstitlAdInterval(std::int32_t timeInterval);
    virtual void preLoadInterstitialAd(const std::string& key);
    virtual bool isPreLoadIntersititialAd(const std::string& key);
    virtual void showInterstitialAd(const std::string& key);
    virtual void preLoadVideoAd(const std::string& key);
    virtual bool isPreLoadVideoAdSuccess(const std::string& key);
    virtual void showVideoAd(const std::string& key, std::int32_t viewId);
    virtual void showBannerAdView();
    virtual void hideBannerAdView();
    virtual void showCenterBannerAdView();
    virtual void hideCenterBannerAdView();
    virtual void openFyber();
    virtual void openIronsource();
    virtual void openTayjor();

    // Other apps and pages.
    virtual void openAppInGooglePlayByPg(const std::string& pg);
    virtual void openWebPage(const std::string& url);
    virtual bool checkAppInstalled(const std::string& pg);
    virtual void openApp(const std::string& pg);

    // Statistics.
    virtual void onEvent(const std::string& key);
    virtual void onEventParam(const std::string& key, const std::string& value);
    virtual void onEventValue(const std::string& key, std::int32_t value, bool isLog);
    virtual void onFBEvent(const std::string& key);
    virtual void onFBEvent(const std::string& key, double value);
    virtual void onFBEvent(const std::string& key, const std::string& value);
    virtual void onFBEvent(const std::string& key, double valueToSum, const std::string& parametersJson);
    virtual void onProfileSignIn(const std::string& id);
    virtual void setPlayerLevel(const std::string& level);
    virtual void startLevel(const std::string& level);
    virtual void finishLevel(const std::string& level);
    virtual void failLevel(const std::string& level);

    virtual void reportError(const std::string& errorMsg);

    // The receiver on "[Channel]"; dead once that object is gone.
    Engine::Handle<AndroidChannelCBApi> api;
    // The language without its region ("en" for "en_US").
    std::string langCode;

    // The language code of a locale text: up to the first "_" when it is past the first character.
    static std::string LangCodeOf(const std::string& lang);

protected:
    // Adds the receiver component; the Android channel's receiver also binds the native object.
    virtual AndroidChannelCBApi& AttachReceiver(Engine::SceneObject& root);
    AndroidChannelCBApi& Api() const;
    static void Log(const std::string& text);
};

} // namespace ProjectApp
