/*
 * Runs the launch inside Awake: bind the main thread, switch logging on, publish the instance,
 * parse the app info, then call the function given to SetEnterAppMainFunc. The order matters
 * because the app-info record must be filled before the game layer starts. An error in the last
 * two steps is stored for TakeLaunchError instead of leaving Awake.
 */
#include "framework/launch/EngineLauncher.h"

#include <any>
#include <cstdint>
#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/Runtime.h"
#include "framework/MainThread.h"
#include "framework/launch/AppInfoParser.h"
#include "framework/launch/LauncherConst.h"
#include "framework/log/LogUtil.h"

namespace QuillonPlugin {

namespace {

// JSON text of the object arguments the application logs.
std::string SerializeToJson(const std::any& obj) {
    // any_cast matches the exact stored type, so an unsigned or a const char* passes all these
    // tests by and ends as a quoted "<type name>" placeholder.
    if (const auto* j = std::any_cast<nlohmann::json>(&obj)) return j->dump();
    if (const auto* s = std::any_cast<std::string>(&obj)) return nlohmann::json(*s).dump();
    if (const auto* b = std::any_cast<bool>(&obj)) return nlohmann::json(*b).dump();
    if (const auto* i = std::any_cast<int>(&obj)) return nlohmann::json(*i).dump();
    if (const auto* l = std::any_cast<std::int64_t>(&obj)) return nlohmann::json(*l).dump();
    if (const auto* f = std::any_cast<float>(&obj)) return nlohmann::json(*f).dump();
    if (const auto* d = std::any_cast<double>(&obj)) return nlohmann::json(*d).dump();
    if (!obj.has_value()) return "null";
    return nlohmann::json(std::string("<") + obj.type().name() + ">").dump();
}

float SinceStart() {
    return Engine::Runtime::Current().GetTime().realtimeSinceStartup;
}

} // namespace

void EngineLauncher::Awake() {
    Quillon::Detail::BindMainThread();
    Quillon::LogUtil::EnableLog(LauncherConst::IsEnabledDebugLog, &SerializeToJson);
    // The on-screen log viewer is a phone build's piece; the desktop has its console.
    Quillon::LogUtil::LogFormat("[EngineLauncher]Awake Time:{0}", SinceStart());
    // Set before EnterAppMain so that Instance() already works inside the callback.
    s_instance = Engine::Handle<EngineLauncher>(*this);
    GetScene().KeepAcrossLoads(GameObject());
    try {
        ParseAppInfo();
        EnterAppMain();
    } catch (...) {
        s_launchError = std::current_exception();
    }
}

void EngineLauncher::OnDestroy() {
    // A launcher that is no longer the registered one must not clear its successor's handle.
    if (s_instance.get() == this) s_instance = {};
}

void EngineLauncher::ParseAppInfo() {
    AppInfoParser::InitAppInfoConst();
    Quillon::LogUtil::LogFormat("[EngineLauncher]ParseAppInfo Time:{0}", SinceStart());
}

void EngineLauncher::EnterAppMain() {
    // With no function set the launch ends here without an error.
    if (s_enterAppMain) s_enterAppMain();
}

void EngineLauncher::Init() {
    ParseAppInfo();
    EnterAppMain();
}

void EngineLauncher::StartLauncher() {
    ParseAppInfo();
    EnterAppMain();
}

void EngineLauncher::StartLauncherProcess() {
    ParseAppInfo();
    EnterAppMain();
}

} // namespace QuillonPlugin
