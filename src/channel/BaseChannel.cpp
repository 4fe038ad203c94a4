/*
 * Gives every channel operation a default that works without a native side: fixed device facts,
 * log lines and immediate test results. Init() must run first, since it attaches the receiver that
 * Api() returns and derives the language code. Operations that would normally finish later, such
 * as sign-in, sharing and ads, call the receiver's callback themselves, which posts the same
 * channel message as a native callback would. Subclasses replace single operations and, through
 * AttachReceiver(), the way the receiver is created.
 */
#include "channel/BaseChannel.h"

#include "channel/AndroidChannelCBApi.h"
#include "channel/ChannelText.h"
#include "channel/FirebaseUserInfo.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "framework/launch/AppConst.h"
#include "framework/log/LogUtil.h"
#include "net/protocol/SerializeUtil.h"
#include "platform/Browser.h"
#include "platform/Clipboard.h"
#include "platform/InstallId.h"

namespace ProjectApp {

using Quillon::LogUtil;

// The receiver is attached before lang() is asked, because an override of lang() may call the
// native side through Api(). Both calls are virtual, so this can't move into the constructor,
// where the subclass's versions would not run.
void BaseChannel::Init(Engine::SceneObject& root) {
    api = Engine::Handle<AndroidChannelCBApi>(AttachReceiver(root));
    langCode = LangCodeOf(lang());
}

// Cuts at the first underscore: "ru_CN" gives "ru". A text without one, such as "en", is returned
// whole, and so is "_CN", because cutting at position 0 would leave an empty code.
std::string BaseChannel::LangCodeOf(const std::string& lang) {
    const auto underscore = lang.find('_');
    return underscore != std::string::npos && underscore > 0 ? lang.substr(0, underscore) : lang;
}

// The argument false leaves the receiver without a native object: it can take callbacks, but its
// CallNative() throws.
AndroidChannelCBApi& BaseChannel::AttachReceiver(Engine::SceneObject& root) {
    return root.AddComponent<AndroidChannelCBApi>(false);
}

// Dereferences the handle set by Init(), so it must not be called earlier.
AndroidChannelCBApi& BaseChannel::Api() const {
    return *api;
}

void BaseChannel::Log(const std::string& text) {
    LogUtil::Log(text);
}

// Init() turns this value into the language code "ru".
std::string BaseChannel::lang() {
    return "ru_CN";
}
std::string BaseChannel::dev_fac() {
    return "dell";
}
std::int32_t BaseChannel::sdk_int() {
    return 26;
}
std::string BaseChannel::dev_model() {
    return "alien";
}
bool BaseChannel::isRoot() {
    return false;
}
bool BaseChannel::isProxy() {
    return true;
}
bool BaseChannel::isVPN() {
    return true;
}
std::string BaseChannel::pg() {
    return Quillon::AppConst::PackageName;
}
std::int32_t BaseChannel::ver_code() {
    return 35;
}
std::string BaseChannel::ver() {
    return Quillon::AppConst::PackageVersion;
}
std::string BaseChannel::os_ver() {
    return {};
}
std::string BaseChannel::channel() {
    return {};
}
std::string BaseChannel::imsi() {
    return {};
}

// The id is the Unix time in seconds, as decimal text, of the first call that found nothing
// stored. Later calls return the stored text, so clearing the key in the store gives the
// installation a new id.
std::string BaseChannel::aid() {
    // Made once and kept, so the installation keeps one id.
    auto& store = Engine::Runtime::Current().Store();
    std::string value = store.GetString(NewAidKey);
    if (value.empty()) {
        value = std::to_string(Engine::Clock::Current().UnixSeconds());
        store.SetString(NewAidKey, value);
    }
    return value;
}

std::string BaseChannel::idfa() {
    return {};
}

// The id is loaded from or created for the data folder, so a run with another --data-dir is looked
// up separately.
std::string BaseChannel::umid() {
    return Platform::InstallId::LoadOrCreate(Engine::Runtime::Current().GetApplication().DataPath());
}

std::string BaseChannel::hash() {
    return {};
}
bool BaseChannel::debug() {
    return true;
}
std::string BaseChannel::network() {
    return "wifi";
}
bool BaseChannel::isNetworkAvailable() {
    return true;
}

std::string BaseChannel::getFirebaseToken() {
    Log("[Channel]获取FirebaseToken");
    return TestFirebaseToken;
}

bool BaseChannel::firebaseIsLogin() {
    Log("[Channel]验证是否登入firebase");
    return true;
}

std::string BaseChannel::getAdWords() {
    Log("[Channel]获取AdWords (安装来源)");
    return {};
}

void BaseChannel::clearAdWords() {
    Log("[Channel]清除AdWords (安装来源)");
}

void BaseChannel::firebaseSignOut() {
    Log("[Channel]登出firebase");
}

// Ignores the number it is given and reports TestMobile. The callback is entered before this
// method returns, so the message is posted by then.
void BaseChannel::accountKitTokenCheck(const std::string&) {
    Log("[Channel]验证手机号");
    Api().onAccountKitMobile(TestMobile);
}

namespace {

// Builds the login result that a native sign-in would send as JSON. The type appears both in its
// own field and in the id: "google" gives "test-google-id", so the two providers yield different
// accounts with otherwise equal data.
std::string TestLoginJson(const std::string& type) {
    FirebaseUserInfo info;
    info.isSuccess = true;
    info.type = type;
    info.id = "test-" + type + "-id";
    info.nick = "Tester";
    info.icon = "";
    info.sex = "0";
    info.mobile = BaseChannel::TestMobile;
    info.email = "tester@example.com";
    info.firebase_token = BaseChannel::TestFirebaseToken;
    return Protocol::SerializeUtil::SerializeObject(info);
}

} // namespace

// The receiver gets the JSON as text, as from the native side, so whoever listens for the login
// message has to parse it in either case.
void BaseChannel::facebookLogin() {
    Log("[Channel]登入facebook");
    Api().onLoginBindToken(TestLoginJson("facebook"));
}

void BaseChannel::googleLogin() {
    Log("[Channel]登入google");
    Api().onLoginBindToken(TestLoginJson("google"));
}

void BaseChannel::sendUID(const std::string& uid) {
    Log("[Channel发送UID uid:" + uid);
}

void BaseChannel::directorInitSuccess() {
    Log("[Channel]通知客户端场景已经初始化");
}

void BaseChannel::hideSplashPage() {
    Log("[Channel]隐藏闪屏");
}

void BaseChannel::feedback(const std::string& mailbox) {
    Log("[Channel]邮箱反馈 (只传邮箱)" + mailbox);
}

// Really fills the clipboard; the hint appears in the log line only.
void BaseChannel::copy(const std::string& text, const std::string& hint) {
    Log("[Channel]拷贝到剪切板 copy:" + text + " hint：" + hint);
    Platform::Clipboard::SetText(text);
}

// Reports success at once. The result is passed as the text "true" because the callback parses
// text, as it does for the native side.
void BaseChannel::share(const std::string& jsonShareContent) {
    Log("[Channel]分享 jsonShareContent:" + jsonShareContent);
    Api().shareSuccess("true");
}

void BaseChannel::toast(const std::string& text) {
    Log("[Channel]消息框:" + text);
}

// Opens the placeholder page in the browser, where the Android channel only logs.
void BaseChannel::openAppInGooglePlay() {
    Log("[Channel]跳转商店App界面");
    Platform::Browser::Open(PlaceholderStoreUrl);
}

// The JSON is logged but not read: the page opened is the same as for openAppInGooglePlay().
void BaseChannel::updateApp(const std::string& json) {
    Log("[Channel]跳转到GooglePlay更新App json:" + json);
    Platform::Browser::Open(PlaceholderStoreUrl);
}

// An empty configuration gets a log line of its own, so it can be told apart from one that was
// set; neither is stored.
void BaseChannel::setAdConfig(const std::string& adsConfig) {
    Log(adsConfig.empty() ? "[Channel]设置广告配置 配置为空"
                          : "[Channel]设置广告配置 adsConfig:" + adsConfig);
}

void BaseChannel::setAdLimitConfig(const std::string& adLimitJson) {
    Log(adLimitJson.empty() ? "[Channel]设置广告限制配置 配置为空"
                            : "[Channel]设置广告限制配置 adLimitJson:" + adLimitJson);
}

void BaseChannel::setIntstitlAdInterval(std::int32_t timeInterval) {
    Log("[Channel]设置插屏时间间隔 timeInterval:" + std::to_string(timeInterval));
}

void BaseChannel::preLoadInterstitialAd(const std::string& key) {
    Log("[Channel]preLoadInterstitialAd key:" + key);
}

// Says yes without any preload having taken place, so a caller that asks first goes on to
// showInterstitialAd().
bool BaseChannel::isPreLoadIntersititialAd(const std::string& key) {
    Log("[Channel]isPreLoadIntersititialAd key:" + key);
    return true;
}

// Nothing is shown: the ad counts as closed at once, with the key taking the place of the
// callback's sdk text.
void BaseChannel::showInterstitialAd(const std::string& key) {
    Log("[Channel]showInterstitialAd key:" + key);
    Api().onInterstitialAdClose(key);
}

void BaseChannel::preLoadVideoAd(const std::string& key) {
    Log("[Channel]preLoadVideoAd key:" + key);
}

bool BaseChannel::isPreLoadVideoAdSuccess(const std::string& key) {
    Log("[Channel]isPreLoadVideoAdSuccess key:" + key);
    return true;
}

// Goes straight to the reward. The load, open and close callbacks are not called, so code that
// waits for OnVideoAdClosed gets no such message from here.
void BaseChannel::showVideoAd(const std::string& key, std::int32_t viewId) {
    Log("[Channel]showVideoAd key:" + key + " viewId:" + std::to_string(viewId));
    Api().onVideoAdRewarded(key);
}

void BaseChannel::showBannerAdView() {
    Log("[Channel]showBannerAdView");
}
void BaseChannel::hideBannerAdView() {
    Log("[Channel]hideBannerAdView");
}
void BaseChannel::showCenterBannerAdView() {
    Log("[Channel]showCenterBannerAdView");
}
void BaseChannel::hideCenterBannerAdView() {
    Log("[Channel]hideCenterBannerAdView");
}
void BaseChannel::openFyber() {
    Log("[Channel]openFyber");
}
void BaseChannel::openIronsource() {
    Log("[Channel]openIronsource");
}
void BaseChannel::openTayjor() {
    Log("[Channel]openTayjor");
}

// Only logs, unlike openAppInGooglePlay(), which opens the browser; openWebPage() below does the
// same.
void BaseChannel::openAppInGooglePlayByPg(const std::string& pg) {
    Log("[Channel]跳转Google Play商店 pg:" + pg);
}

void BaseChannel::openWebPage(const std::string& url) {
    Log("[Channel]跳转网页 url:" + url);
}

// Reports each package as not installed, whatever its name.
bool BaseChannel::checkAppInstalled(const std::string& pg) {
    Log("[Channel]检查app是否已经安装 pg:" + pg);
    return false;
}

void BaseChannel::openApp(const std::string& pg) {
    Log("[Channel]打开应用 pg:" + pg);
}

void BaseChannel::onEvent(const std::string& key) {
    Log("[Channel]友盟不带参数统计 key:" + key);
}

void BaseChannel::onEventParam(const std::string& key, const std::string& value) {
    Log("[Channel]友盟带参数统计 key:" + key + " value:" + value);
}

// With isLog false this does nothing at all, since the log line is the default's whole effect.
void BaseChannel::onEventValue(const std::string& key, std::int32_t value, bool isLog) {
    if (isLog) Log("[Channel]友盟时长统计 key:" + key + " value:" + std::to_string(value));
}

void BaseChannel::onFBEvent(const std::string& key) {
    Log("[Channel]FB统计 key:" + key);
}

// The overloads are chosen by the type of the second argument: a number is formatted by
// ChannelText, a string is logged as it stands.
void BaseChannel::onFBEvent(const std::string& key, double value) {
    Log("[Channel]FB统计 key:" + key + " value:" + ChannelText::FromDouble(value));
}

void BaseChannel::onFBEvent(const std::string& key, const std::string& value) {
    Log("[Channel]FB统计 key:" + key + " value:" + value);
}

void BaseChannel::onFBEvent(const std::string& key, double valueToSum, const std::string& parametersJson) {
    Log("[Channel]FB统计 key:" + key + " valueToSum:" + ChannelText::FromDouble(valueToSum) +
        "parametersJson:" + parametersJson);
}

void BaseChannel::onProfileSignIn(const std::string& id) {
    Log("[Channel]统计玩家登录 id : " + id);
}
void BaseChannel::setPlayerLevel(const std::string& level) {
    Log("[Channel]统计玩家等级 level : " + level);
}
void BaseChannel::startLevel(const std::string& level) {
    Log("[Channel]统计开始关卡 level : " + level);
}
void BaseChannel::finishLevel(const std::string& level) {
    Log("[Channel]统计关卡通关成功 level : " + level);
}
void BaseChannel::failLevel(const std::string& level) {
    Log("[Channel]统计关卡通关失败 level : " + level);
}

void BaseChannel::reportError(const std::string& errorMsg) {
    // Written as information: an error line would be reported again and come back here.
    LogUtil::LogFormat("[BaseChannel]异常errorMsg:{0}", errorMsg);
}

} // namespace ProjectApp
