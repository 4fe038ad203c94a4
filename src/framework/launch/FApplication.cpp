/*
 * Drives the application's life from one component: engine hooks feed focus, pause and quit into
 * the dispatchers, and Restart tears the scene down and rebuilds it over several frames. OnRestart
 * runs in a strict order: destroy the ordinary roots, wait, close modules and managers, destroy
 * the singleton root, wait, then Enable. Quitting uses the same CloseApp but does not destroy the
 * scene objects itself.
 */
#include "framework/launch/FApplication.h"

#include <algorithm>
#include <any>
#include <vector>

#include "engine/Runtime.h"
#include "engine/anim/Tween.h"
#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/AppMsg.h"
#include "framework/dispatcher/MainThreadDispatcher.h"
#include "framework/dispatcher/MainThreadMsg.h"
#include "framework/launch/AppObjConst.h"
#include "framework/launch/PlatformUtil.h"
#include "framework/log/LogUtil.h"
#include "framework/module/GlobalMgr.h"
#include "framework/module/ModuleMgr.h"
#include "framework/time/DateTimeMgr.h"

namespace Quillon {

namespace {

// Resumes once every object is destroyed: a destroy lands after the end-of-frame waiters, so
// waiting for the end of the frame alone would resume with the objects still there.
Engine::Routine UntilGone(std::vector<Engine::Handle<Engine::SceneObject>> objects) {
    co_await Engine::EndOfFrame{};
    // The lambda may hold objects by reference because the by-value parameter lives in the
    // coroutine frame until the routine ends. An empty list counts as gone, since none_of is true
    // for an empty range.
    Engine::WaitUntil gone([&objects] {
        return std::none_of(objects.begin(), objects.end(), [](const auto& o) { return o.alive(); });
    });
    co_await gone;
}

} // namespace

void FApplication::Awake() {
    Engine::Application& app = Engine::Runtime::Current().GetApplication();
    // The hooks capture this, so OnDestroy must remove them; otherwise the engine would call into
    // a destroyed component.
    focusHook = app.OnFocus([this](bool focus) { OnApplicationFocus(focus); });
    pauseHook = app.OnPause([this](bool pause) { OnApplicationPause(pause); });
    quitHook = app.OnQuit([this] { OnApplicationQuit(); });
}

void FApplication::OnDestroy() {
    // The component can outlive the runtime at shutdown, and then there is no listener list left
    // to edit.
    if (!Engine::Runtime::Exists()) return;
    Engine::Application& app = Engine::Runtime::Current().GetApplication();
    for (Engine::HookId id : {focusHook, pauseHook, quitHook})
        if (id) app.RemoveListener(id);
}

void FApplication::Init() {
    LogUtil::Log("[Application]Init");
    isAppFocus = true;
    GetScene().KeepAcrossLoads(GameObject());
}

void FApplication::Enable() {
    LogUtil::Log("[Application]Enable");
    CreateEnvironment();
}

void FApplication::CreateEnvironment() {
    AppObjConst::ApplicationGo = GameObject().GetHandle();
    Engine::SceneObject& singletonRoot = GetScene().CreateObject(AppObjConst::EngineSingletonGoName);
    AppObjConst::EngineSingletonGo = singletonRoot.GetHandle();
    GetScene().KeepAcrossLoads(singletonRoot);
}

void FApplication::Restart() {
    LogUtil::Log("[Application]Restart");
    // Flag and count change before the routine starts, so code that runs during the teardown
    // already sees the restart.
    isRestart = true;
    ++restartCount;
    StartRoutine(OnRestart());
}

void FApplication::Quit() {
    Engine::Runtime::Current().RequestQuit();
}

Engine::Routine FApplication::OnRestart() {
    Engine::Tween::KillAll(false);
    // The objects' OnDestroy still reaches the modules and managers, so those close only after it
    // has run; the new environment is made only once the old singletons are gone.
    co_await UntilGone(ClearAllObjects());
    CloseApp();
    std::vector<Engine::Handle<Engine::SceneObject>> singletons;
    // The sweep in ClearAllObjects spares this root by name, so it is destroyed here, after the
    // managers have closed. If it is already gone the list stays empty and the wait's condition
    // holds at once.
    if (Engine::SceneObject* root = AppObjConst::EngineSingletonGo.get()) {
        singletons.push_back(root->GetHandle());
        Engine::Destroy(*root);
    }
    co_await UntilGone(std::move(singletons));
    Enable();
}

void FApplication::CloseApp() {
    ModuleMgr::Instance().DisposeAllModel();
    ModuleMgr::Instance().DisposeAllCtrl();
    GlobalMgr::Instance().DisposeAllMgr();
    GlobalMgr::Instance().Dispose();
}

std::vector<Engine::Handle<Engine::SceneObject>> FApplication::ClearAllObjects() {
    // Destroying a root takes its whole tree with it.
    std::vector<Engine::Handle<Engine::SceneObject>> cleared;
    const std::vector<Engine::Transform*> roots = GetScene().Roots();
    for (Engine::Transform* root : roots) {
        if (!IsCanDestroyObj(root->Object())) continue;
        // The handle is taken before Destroy so that OnRestart can test alive() later.
        cleared.push_back(root->Object().GetHandle());
        Engine::Destroy(root->Object());
    }
    return cleared;
}

bool FApplication::IsCanDestroyObj(const Engine::SceneObject& obj) {
    const Engine::Transform* t = &obj.GetTransform();
    // Only the topmost ancestor counts: a child of "[Application]" gives false, while an object
    // under "[UI]" gives true.
    while (t->Parent())
        t = t->Parent();
    const std::string& name = t->Object().Name();
    return name != AppObjConst::LauncherGoName && name != AppObjConst::EngineEventSystemGoName &&
           name != AppObjConst::ApplicationGoName && name != AppObjConst::EngineSingletonGoName &&
           name != AppObjConst::TweenGoName;
}

void FApplication::OnApplicationFocus(bool focus) {
    LogUtil::LogFormat("[Application]OnApplicationFocus:{0}", focus ? "True" : "False");
    isAppFocus = focus;
    if (focus) {
        // Focus gain and resume go through MainThreadDispatcher and are not sent when it has no
        // instance; focus loss and pause go straight to AppDispatcher.
        if (MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance())
            dispatcher->Dispatch(MainThreadMsg::App_Focus_True, std::any(true));
    } else {
        // Stored before the dispatch, so listeners can read the time of this loss.
        lastFocusFlaseTime = DateTimeMgr::Instance().GetServerCurrTimestamp();
        AppDispatcher::Instance().Dispatch(AppMsg::App_Focus_False, std::any(false));
    }
}

void FApplication::OnApplicationPause(bool pause) {
    LogUtil::LogFormat("[Application]OnApplicationPause:{0}", pause ? "True" : "False");
    isAppPause = pause;
    if (pause) {
        AppDispatcher::Instance().Dispatch(AppMsg::App_Pause_True, std::any(true));
    } else if (MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance()) {
        dispatcher->Dispatch(MainThreadMsg::App_Pause_False, std::any(false));
    }
}

void FApplication::OnApplicationQuit() {
    LogUtil::Log("[Application]OnApplicationQuit");
    s_isAppQuit = true;
    // Sent before CloseApp disposes the modules and managers, and after the flag is set, so
    // listeners see IsAppQuit() as true.
    AppDispatcher::Instance().Dispatch(AppMsg::App_Quit);
    CloseApp();
}

void FApplication::Update() {
    // Calling an empty std::function throws, so an unset KeyDownThisFrame is tested first.
    if (!PlatformUtil::IsAndroid() || !KeyDownThisFrame) return;
    if (KeyDownThisFrame(AppKey::Home)) OnClickKeyCodeHome();
    if (KeyDownThisFrame(AppKey::Escape)) OnClickKeyCodeEscape();
}

void FApplication::OnClickKeyCodeHome() {
    AppDispatcher::Instance().Dispatch(AppMsg::KeyCode_Home);
    LogUtil::Log("[Application]OnClickAppHome");
}

void FApplication::OnClickKeyCodeEscape() {
    AppDispatcher::Instance().Dispatch(AppMsg::KeyCode_Escape);
    LogUtil::Log("[Application]OnClickAppEscape");
}

} // namespace Quillon
