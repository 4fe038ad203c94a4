/*
 * Logs the start time, fills the static settings and then creates and starts the application.
 */
#include "game/AppMain.h"

#include "engine/Runtime.h"
#include "framework/launch/App.h"
#include "framework/log/LogUtil.h"
#include "game/AppInfoRedirection.h"
#include "game/AppRedirection.h"
#include "game/ProjectApplication.h"

namespace ProjectApp {

void AppMain::Main() {
    Quillon::LogUtil::LogFormat("[AppMain]Main Time:{0}",
                                Engine::Runtime::Current().GetTime().realtimeSinceStartup);
    AppInfoRedirection::RedirectionStaticField();
    AppRedirection::RedirectionStaticField();
    // Instance creates the application object, so it is called only after both redirections;
    // ProjectApplication reads the project settings when it is enabled.
    Quillon::App::InitApplication(ProjectApplication::Instance());
}

} // namespace ProjectApp
