/*
 * Holds fixed object names and static handles that start out empty.
 * FApplication::CreateEnvironment fills ApplicationGo and EngineSingletonGo, and a restart
 * replaces the second with a handle to a new object. The names also decide what survives a
 * restart, since FApplication::IsCanDestroyObj compares root names with them.
 */
#pragma once
// Names of the persistent root objects and the references kept to them once made.
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace Quillon {

struct AppObjConst {
    static constexpr const char* LauncherGoName = "[Launcher]";
    static constexpr const char* EngineEventSystemGoName = "[EngineEventSystem]";
    // The tween facility's own root object.
    static constexpr const char* TweenGoName = "[Tween]";
    static constexpr const char* ApplicationGoName = "[Application]";
    // FApplication does not list this name among the roots it keeps, so a root called
    // "[PlatformOS]" is destroyed on restart; "[EngineSingleton]" is kept by that sweep but
    // destroyed separately afterwards.
    static constexpr const char* PlatformOS = "[PlatformOS]";
    static constexpr const char* Channel = "[Channel]";
    static constexpr const char* EngineSingletonGoName = "[EngineSingleton]";
    static constexpr const char* ManagerGoName = "[Manager]";
    static constexpr const char* DispatcherGoName = "[Dispatcher]";
    static constexpr const char* LoaderGoName = "[Loader]";
    static constexpr const char* WorldSpaceGoName = "[WorldSpace]";
    static constexpr const char* CameraGoName = "[Camera]";
    static constexpr const char* UIGoName = "[UI]";
    static constexpr const char* GamePlayGoName = "[GamePlay]";

    // Check get() for null before use, as FApplication::OnRestart does.
    static inline Engine::Handle<Engine::SceneObject> ApplicationGo;
    static inline Engine::Handle<Engine::SceneObject> PlatformOSGo;
    static inline Engine::Handle<Engine::SceneObject> ChannelGo;
    static inline Engine::Handle<Engine::SceneObject> EngineSingletonGo;
    static inline Engine::Handle<Engine::SceneObject> ManagerGo;
    static inline Engine::Handle<Engine::SceneObject> DispatcherGo;
    static inline Engine::Handle<Engine::SceneObject> LoaderGo;
    static inline Engine::Handle<Engine::SceneObject> WorldSpaceGo;
    static inline Engine::Handle<Engine::SceneObject> CameraGo;
    static inline Engine::Handle<Engine::SceneObject> UIGo;
    static inline Engine::Handle<Engine::SceneObject> GamePlayGo;
};

} // namespace Quillon
