#include "game/AppInfoRedirection.h"

#include "channel/AndroidChannelCBApi.h"
#include "engine/Runtime.h"
#include "framework/launch/AppConst.h"
#include "game/AppProjectInfo.h"
#include "net/NetConst.h"
#include "net/protocol/EncryptConst.h"

namespace ProjectApp {

void AppInfoRedirection::RedirectionStaticField() {
    // Has to stay first: the steps below copy AppProjectInfo fields and would otherwise hand on
    // their initial values.
    AppProjectInfo_Redirection();
    AppConst_Redirection();
    EncryptConst_Redirection();
    NetConst_Redirection();
    AndroidChannelApi_Redirection();
}

std::string AppInfoRedirection::SettingsFile() {
    if (!AppProjectInfo::SettingsPath.empty()) return AppProjectInfo::SettingsPath;
    return (Engine::Runtime::Current().GetApplication().AssetsPath() / "settings.toml").string();
}

void AppInfoRedirection::AppProjectInfo_Redirection() {
    AppProjectInfo::Load(SettingsFile());
}

void AppInfoRedirection::AppConst_Redirection() {
    Quillon::AppConst::PackageName = AppProjectInfo::PackageName;
}

void AppInfoRedirection::EncryptConst_Redirection() {
    Protocol::EncryptConst::Set(AppProjectInfo::AESKey, AppProjectInfo::AESIVector);
}

void AppInfoRedirection::NetConst_Redirection() {
    const bool overridden = !ServerUrlOverride.empty();
    Quillon::NetConst::WebSocketReleaseUrl = overridden ? ServerUrlOverride : AppProjectInfo::WebSocketUrl;
    Quillon::NetConst::WebSocketTestUrl = overridden ? ServerUrlOverride : AppProjectInfo::WebSocketTestUrl;
    Quillon::NetConst::TlsCaFile = TlsCaFileOverride.empty() ? AppProjectInfo::TlsCaFile : TlsCaFileOverride;
    Quillon::NetConst::MaxGameSettingsBytes = AppProjectInfo::MaxGameSettingsBytes;
}

void AppInfoRedirection::AndroidChannelApi_Redirection() {
    AndroidChannelCBApi::ApiPrefix = AppProjectInfo::SDKApiPrefix;
}

} // namespace ProjectApp
