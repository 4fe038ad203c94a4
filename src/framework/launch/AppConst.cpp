/*
 * Copies version data into AppConst. A native debug flag reaches AppConst::ChannelType only if it
 * is applied first, then VersionMgr::Init and AfterInit run in that order.
 */
#include "framework/launch/AppConst.h"

#include "framework/launch/AppInfoConst.h"
#include "framework/launch/VersionMgr.h"

namespace Quillon {

void AppConst::AfterInit() {
    VersionMgr& version = VersionMgr::Instance();
    IsReleaseApp = version.IsRelease;
    ChannelType = version.ChannelType;
    AppVersions = version.AppVersions;
}

void AppConst::ApplyNativeDebugFlag(bool isDebug) {
    QuillonPlugin::AppInfoConst::ChannelType =
        isDebug ? QuillonPlugin::ChannelType::LocalDebug : QuillonPlugin::ChannelType::NetRelease;
    IsDebugVersion = isDebug;
}

} // namespace Quillon
