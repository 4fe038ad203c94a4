/*
 * Brings the game up in a fixed order and carries it from login to the started game. Instance
 * keeps one application component behind a handle. Enable sets up the native side, constants,
 * managers and listeners, and only then asks for the login. From there control returns through
 * dispatcher messages: Login_Succeed starts the preferences, and Preferences_Inited parses the
 * configuration and announces Game_Start. isNewInstall carries what Init found in the store over
 * to the login handler.
 */
#include "game/ProjectApplication.h"

#include "appmsg/CtrlMsg.h"
#include "channel/Channel.h"
#include "channel/ChannelMgr.h"
#include "channel/StatisticConst.h"
#include "engine/Runtime.h"
#include "engine/anim/TweenSystem.h"
#include "framework/Delegate.h"
#include "framework/config/ConfigMgr.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/launch/AppConst.h"
#include "framework/launch/AppInfoConst.h"
#include "framework/launch/AppObjConst.h"
#include "framework/module/GlobalMgr.h"
#include "game/AppBaseRegister.h"
#include "game/AppInfoRedirection.h"
#include "game/AppProjectInfo.h"
#include "game/ColorConst.h"
#include "game/StartNotices.h"
#include "net/NetConst.h"
#include "net/WSNetMgrRegister.h"
#include "platform/DesktopNativeApi.h"
#include "platform/VelmoraSdk.h"
#include "resources/ABPakConst.h"
#include "services/LoginCtrl.h"
#include "services/PreferencesMgr.h"
#include "storage/Settings.h"

namespace ProjectApp {

ProjectApplication* ProjectApplication::Instance() {
    if (ProjectApplication* live = s_instance.get()) return live;
    if (IsAppQuit()) return nullptr;
    Engine::SceneObject& object =
        Engine::Runtime::Current().GetScene().CreateObject(Quillon::AppObjConst::ApplicationGoName);
    Quillon::AppObjConst::ApplicationGo = object.GetHandle();
    // The handle is set only after AddComponent returns, so code running inside that call must not
    // use Instance(): it would still find no live component and make another object.
    s_instance = Engine::Handle<ProjectApplication>(object.AddComponent<ProjectApplication>());
    return s_instance.get();
}

void ProjectApplication::OnDestroy() {
    // Only the component the handle names clears it; destroying another one leaves the live
    // instance reachable.
    if (s_instance.get() == this) s_instance = {};
    FApplication::OnDestroy();
}

void ProjectApplication::Init() {
    FApplication::Init();
    Engine::KeyValueStore& store = Engine::Runtime::Current().Store();
    // The key's presence counts, not its value. The first run finds none, sets the flag and writes
    // 1; later runs with the same store find the key and leave the flag false.
    isNewInstall = !store.HasKey("isNewInstall");
    if (isNewInstall) store.SetInt("isNewInstall", 1);
    Tolvix::Settings::ApplySound();
}

void ProjectApplication::Enable() {
    FApplication::Enable();
    // The native channel makes "[Channel]" and replaces the packaged channel type with what the
    // native side reports.
    InstallNativeSide();
    Channel::Init();
    InitDefine();
    InitPlugin();
    AppBaseRegister::RegisterManager();
    AppBaseRegister::AutoRegister();
    Quillon::WSNetMgrRegister::RegisterProtoLogIgnore();
    StartUpMgr();
    AfterInitDefine();
    Quillon::CtrlDispatcher& ctrl = Quillon::CtrlDispatcher::Instance();
    // Both listeners are in place before ConnectLogin, so even a login that succeeds during that
    // call is heard.
    ctrl.AddListener(CtrlMsg::Login_Succeed,
                     Quillon::MakeDelegate<&ProjectApplication::OnLoginSucceed>(this));
    ctrl.AddListener(CtrlMsg::Preferences_Inited,
                     Quillon::MakeDelegate<&ProjectApplication::OnPreferencesInited>(this));
    LoginCtrl::Instance->ConnectLogin();
}

// On the desktop the native side comes up with the application, unless a host (a test) has
// already put its own in place.
void ProjectApplication::InstallNativeSide() {
    // Returning here also skips the VelmoraSdk configuration below, so a host with its own native
    // side gets no ad settings from this method.
    if (Platform::DesktopNativeApi::Current()) return;
    Platform::DesktopSettings settings;
    // The prefix and package name start as empty strings, so the project settings must be loaded
    // before Enable runs.
    settings.apiPrefix = AppProjectInfo::SDKApiPrefix;
    settings.dataDir = Engine::Runtime::Current().GetApplication().DataPath();
    settings.packageName = AppProjectInfo::PackageName;
    settings.versionName = QuillonPlugin::AppInfoConst::AppVersion;
    settings.versionCode = static_cast<std::int32_t>(QuillonPlugin::AppInfoConst::BundleVersionCode);
    Platform::DesktopNativeApi::Install(settings, Platform::DesktopNativeApi::SceneSink())
        .AttachTo(Engine::Runtime::Current());
    Platform::VelmoraSdk::Instance().Configure(
        Platform::AdSettings::Load(AppInfoRedirection::SettingsFile()));
}

void ProjectApplication::InitDefine() {
    Quillon::AppConst::Init();
    Quillon::ABPakConst::Init();
    ColorConst::Init();
}

// The engine's tween and delayed-call facilities run with their defaults, which are the game's;
// touching them here makes them before any module schedules on them.
void ProjectApplication::InitPlugin() {
    Engine::TweenSystem::Tweens();
    Engine::TweenSystem::DelayedCalls();
}

void ProjectApplication::StartUpMgr() {
    Quillon::GlobalMgr::Instance().StartUp();
}

void ProjectApplication::AfterInitDefine() {
    Quillon::AppConst::AfterInit();
    // Runs after AppConst::AfterInit, so NetConst receives the channel type as that call leaves
    // it.
    Quillon::NetConst::AfterInit(Quillon::AppConst::ChannelType);
}

void ProjectApplication::OnLoginSucceed(const std::any&) {
    PreferencesMgr::Instance().InitPreferences();
    ChannelMgr::Instance().EndStatisticTimeEvent(StatisticConst::loading_time, 120000, true);
    if (isNewInstall)
        ChannelMgr::Instance().EndStatisticTimeEvent(StatisticConst::new_user_loading_time, 120000, true);
}

void ProjectApplication::OnPreferencesInited(const std::any&) {
    // The tables are parsed before Game_Start goes out, so its listeners can read configuration.
    // Notices come last: a line added before Dispatch returns still joins the same toast.
    Quillon::ConfigMgr::Instance().ParseAllConfig();
    Quillon::CtrlDispatcher::Instance().Dispatch(CtrlMsg::Game_Start);
    StartNotices::AddStoreLosses();
    StartNotices::ShowAll();
}

} // namespace ProjectApp
