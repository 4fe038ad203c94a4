#include "game/AppInfoRedirection.h"

#include "engine/Runtime.h"
#include "framework/launch/AppConst.h"
#include "game/AppProjectInfo.h"

namespace ProjectApp {

void AppInfoRedirection::RedirectionStaticField() {
    AppProjectInfo_Redirection();
    AppConst_Redirection();
}

void AppInfoRedirection::AppProjectInfo_Redirection() {
    std::string path = AppProjectInfo::SettingsPath;
    if (path.empty())
        path = (Engine::Runtime::Current().GetApplication().AssetsPath() / "settings.toml").string();
    AppProjectInfo::Load(path);
}

void AppInfoRedirection::AppConst_Redirection() {
    Quillon::AppConst::PackageName = AppProjectInfo::PackageName;
}

} // namespace ProjectApp
