#pragma once
// The launcher component on "[Launcher]". Creating it starts the application: log settings,
// app-info parsing, then the entry callback into the game layer.
#include <exception>
#include <functional>
#include <utility>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace QuillonPlugin {

class EngineLauncher : public Engine::Component {
public:
    static EngineLauncher* Instance() { return s_instance.get(); }
    static void SetEnterAppMainFunc(std::function<void()> func) { s_enterAppMain = std::move(func); }

    void ParseAppInfo();
    void EnterAppMain();
    // Spare entry points; the start-up runs from Awake.
    void Init();
    void StartLauncher();
    void StartLauncherProcess();

    // The error that stopped the launch inside Awake (the engine only logs what a hook raises);
    // the caller of the start-up hook rethrows it.
    static std::exception_ptr TakeLaunchError() { return std::exchange(s_launchError, nullptr); }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::Handle<EngineLauncher> s_instance;
    static inline std::function<void()> s_enterAppMain;
    static inline std::exception_ptr s_launchError;
};

} // namespace QuillonPlugin
