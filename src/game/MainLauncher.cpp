/*
 * Hands the launcher a callback into AppMain, creates the launcher object and passes a launch
 * failure on to the caller.
 */
#include "game/MainLauncher.h"

#include <exception>

#include "engine/Runtime.h"
#include "framework/launch/AppObjConst.h"
#include "framework/launch/EngineLauncher.h"
#include "game/AppMain.h"

namespace ProjectApp {

void MainLauncher::Main() {
    // The callback must be in place before the component is added, because the component runs the
    // start-up that uses it.
    QuillonPlugin::EngineLauncher::SetEnterAppMainFunc(&MainLauncher::InvokeAppMain);
    Engine::SceneObject& launcher =
        Engine::Runtime::Current().GetScene().CreateObject(Quillon::AppObjConst::LauncherGoName);
    launcher.AddComponent<QuillonPlugin::EngineLauncher>();
    if (std::exception_ptr error = QuillonPlugin::EngineLauncher::TakeLaunchError())
        std::rethrow_exception(error);
}

void MainLauncher::InvokeAppMain() {
    AppMain::Main();
}

} // namespace ProjectApp
