/*
 * Answers the channel's operations by calling native methods by name. A public method usually logs
 * its line, then goes through one of four typed helpers, which pass the name and arguments to the
 * receiver's CallNative() and check the type of the returned variant. Init() of the base class
 * must have attached the receiver before any of these calls. Sign-in, sharing and the store pages
 * stop after the log line, and errors of a native call are passed on to the caller.
 */
#include "channel/AndroidChannel.h"

#include "channel/AndroidChannelCBApi.h"
#include "channel/ChannelText.h"
#include "engine/SceneObject.h"

namespace ProjectApp {

namespace {

// A result of another type than the method declares is a failed call, as on the phone.
[[noreturn]] void WrongResult(const char* name, const char* expected) {
    throw Platform::NativeMethodError(std::string("native method ") + name + " did not return " + expected);
}

} // namespace

// The argument true makes the receiver look up the native class and call its "init" in Awake();
// the base class passes false. Without that binding each CallNative() would throw.
AndroidChannelCBApi& AndroidChannel::AttachReceiver(Engine::SceneObject& root) {
    return root.AddComponent<AndroidChannelCBApi>(true);
}

// An empty result (monostate) counts as an empty string here, while CallInt() and CallBool()
// refuse it. The result is not const, so the text can be moved out instead of copied.
std::string AndroidChannel::CallString(const char* name, const Platform::NativeArgs& args) {
    auto result = Api().CallNative(name, args);
    if (std::holds_alternative<std::monostate>(result)) return {};
    if (auto* text = std::get_if<std::string>(&result)) return std::move(*text);
    WrongResult(name, "a string");
}

// The variant must hold exactly an int32: a number returned as text, such as "26", is not
// converted but throws.
std::int32_t AndroidChannel::CallInt(const char* name) {
    const auto result = Api().CallNative(name);
    if (const auto* value = std::get_if<std::int32_t>(&result)) return *value;
    WrongResult(name, "an int");
}

bool AndroidChannel::CallBool(const char* name, const Platform::NativeArgs& args) {
    const auto result = Api().CallNative(name, args);
    if (const auto* value = std::get_if<bool>(&result)) return *value;
    WrongResult(name, "a bool");
}

// The result is dropped, so its type is not checked, but an error thrown by the call itself still
// reaches the caller.
void AndroidChannel::CallVoid(const char* name, const Platform::NativeArgs& args) {
    Api().CallNative(name, args);
}

// Init() calls this right after attaching the receiver, to derive langCode. A failure of the
// native call therefore leaves Init() as an exception.
std::string AndroidChannel::lang() {
    return CallString("lang");
}
std::string AndroidChannel::dev_fac() {
    return CallString("dev_fac");
}
std::int32_t AndroidChannel::sdk_int() {
    return CallInt("sdk_int");
}
std::string AndroidChannel::dev_model() {
    return CallString("dev_model");
}
bool AndroidChannel::isRoot() {
    return CallBool("isRoot");
}
bool AndroidChannel::isProxy() {
    return CallBool("isProxy");
}
bool AndroidChannel::isVPN() {
    return CallBool("isVPN");
}
std::string AndroidChannel::pg() {
    return CallString("pg");
}
std::int32_t AndroidChannel::ver_code() {
    return CallInt("ver_code");
}
std::string AndroidChannel::ver() {
    return CallString("ver");
}
std::string AndroidChannel::os_ver() {
    return CallString("os_ver");
}
std::string AndroidChannel::channel() {
    return CallString("channel");
}
std::string AndroidChannel::imsi() {
    return CallString("imsi");
}
std::string AndroidChannel::aid() {
    return CallString("aid");
}
std::string AndroidChannel::idfa() {
    return CallString("idfa");
}
std::string AndroidChannel::umid() {
    return CallString("umid");
}
std::string AndroidChannel::hash() {
    return CallString("hash");
}
bool AndroidChannel::debug() {
    return CallBool("debug");
}
std::string AndroidChannel::network() {
    return CallString("network");
}
bool AndroidChannel::isNetworkAvailable() {
    return CallBool("isNetworkAvailable");
}

std::string AndroidChannel::getFirebaseToken() {
    Log("[Channel]获取FirebaseToken");
    return CallString("getFirebaseToken");
}

// Answers false without asking the native side, where the default channel answers true.
bool AndroidChannel::firebaseIsLogin() {
    Log("[Channel]验证是否登入firebase");
    return false;
}

std::string AndroidChannel::getAdWords() {
    Log("[Channel]获取AdWords (安装来源)");
    return CallString("getAdWords");
}

void AndroidChannel::clearAdWords() {
    Log("[Channel]清除AdWords (安装来源)");
    CallVoid("clearAdWords");
}

// No callback follows from here, whereas the default answers at once with a test number.
void AndroidChannel::accountKitTokenCheck(const std::string&) {
    Log("[Channel]验证手机号");
}
// Unlike the default, this does not call onLoginBindToken(), so no login result is posted as a
// consequence of the call.
void AndroidChannel::facebookLogin() {
    Log("[Channel]登入facebook");
}
void AndroidChannel::googleLogin() {
    Log("[Channel]登入google");
}
void AndroidChannel::sendUID(const std::string& uid) {
    Log("[Channel发送UID" + uid);
}

void AndroidChannel::directorInitSuccess() {
    Log("[Channel]通知客户端场景已经初始化");
    CallVoid("directorInitSuccess");
}

// The native side receives the arguments by position: the text first, then the hint.
void AndroidChannel::copy(const std::string& text, const std::string& hint) {
    Log("[Channel]拷贝到剪切板 copy:" + text + " hint：" + hint);
    CallVoid("copy", {text, hint});
}

// Posts no share result; the default reports success at once.
void AndroidChannel::share(const std::string& jsonShareContent) {
    Log("[Channel]分享 jsonShareContent:" + jsonShareContent);
}

void AndroidChannel::toast(const std::string& text) {
    Log("[Channel]消息框:" + text);
    CallVoid("toast", {text});
}

void AndroidChannel::openAppInGooglePlay() {
    Log("[Channel]跳转商店App界面");
}
void AndroidChannel::updateApp(const std::string& json) {
    Log("[Channel]跳转到GooglePlay更新App json:" + json);
}

bool AndroidChannel::checkAppInstalled(const std::string& pg) {
    Log("[Channel]检查app是否已经安装 pg:" + pg);
    return CallBool("checkAppInstalled", {pg});
}

void AndroidChannel::onEvent(const std::string& key) {
    Log("[Channel]友盟不带参数统计 key:" + key);
    CallVoid("onEvent", {key});
}

void AndroidChannel::onEventParam(const std::string& key, const std::string& value) {
    Log("[Channel]友盟带参数统计 key:" + key + " value:" + value);
    CallVoid("onEventParam", {key, value});
}

// isLog silences only the log line; the value goes to the native side either way.
void AndroidChannel::onEventValue(const std::string& key, std::int32_t value, bool isLog) {
    if (isLog) Log("[Channel]友盟时长统计 key:" + key + " value:" + std::to_string(value));
    CallVoid("onEventValue", {key, value});
}

// Writes no log line of its own, unlike the statistics calls above.
void AndroidChannel::reportError(const std::string& errorMsg) {
    CallVoid("reportError", {errorMsg});
}

// The call comes before the log line because the line prints the answer. The native name
// "obbExist" differs from the method's name, so one can't be derived from the other.
bool AndroidChannel::IsObbExist() {
    const bool exists = CallBool("obbExist");
    Log("[Channel]是否存在obb:" + ChannelText::FromBool(exists));
    return exists;
}

} // namespace ProjectApp
