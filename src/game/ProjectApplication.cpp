#include "game/ProjectApplication.h"

#include "engine/Runtime.h"
#include "engine/anim/TweenSystem.h"
#include "framework/Delegate.h"
#include "framework/config/ConfigMgr.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/launch/AppConst.h"
#include "framework/launch/AppObjConst.h"
#include "framework/module/GlobalMgr.h"
#include "game/AppBaseRegister.h"
#include "game/ColorConst.h"
#include "game/CtrlMsg.h"
#include "resources/ABPakConst.h"

namespace ProjectApp {

ProjectApplication* ProjectApplication::Instance() {
    if (ProjectApplication* live = s_instance.get()) return live;
    if (IsAppQuit()) return nullptr;
    Engine::SceneObject& object =
        Engine::Runtime::Current().GetScene().CreateObject(Quillon::AppObjConst::ApplicationGoName);
    Quillon::AppObjConst::ApplicationGo = object.GetHandle();
    s_instance = Engine::Handle<ProjectApplication>(object.AddComponent<ProjectApplication>());
    return s_instance.get();
}

void ProjectApplication::OnDestroy() {
    if (s_instance.get() == this) s_instance = {};
    FApplication::OnDestroy();
}

void ProjectApplication::Init() {
    FApplication::Init();
    Engine::KeyValueStore& store = Engine::Runtime::Current().Store();
    isNewInstall = !store.HasKey("isNewInstall");
    if (isNewInstall) store.SetInt("isNewInstall", 1);
}

void ProjectApplication::Enable() {
    FApplication::Enable();
    // The native channel starts here (Channel.Init): it makes "[Channel]" and replaces the
    // packaged channel type with what the native side reports.
    InitDefine();
    InitPlugin();
    AppBaseRegister::RegisterManager();
    AppBaseRegister::AutoRegister();
    // The transport's heartbeat log filter is registered here once the transport exists.
    StartUpMgr();
    AfterInitDefine();
    Quillon::CtrlDispatcher& ctrl = Quillon::CtrlDispatcher::Instance();
    ctrl.AddListener(CtrlMsg::Login_Succeed,
                     Quillon::MakeDelegate<&ProjectApplication::OnLoginSucceed>(this));
    ctrl.AddListener(CtrlMsg::Preferences_Inited,
                     Quillon::MakeDelegate<&ProjectApplication::OnPreferencesInited>(this));
    // Then the login controller connects (LoginCtrl.ConnectLogin).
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
    // The transport then picks its server URLs by channel type (NetConst.AfterInit).
}

// The preferences manager takes the login's preferences and the channel manager closes the
// loading-time statistics here, once both exist.
void ProjectApplication::OnLoginSucceed(const std::any&) {}

void ProjectApplication::OnPreferencesInited(const std::any&) {
    Quillon::ConfigMgr::Instance().ParseAllConfig();
    Quillon::CtrlDispatcher::Instance().Dispatch(CtrlMsg::Game_Start);
}

} // namespace ProjectApp
