/*
 * Copies the parsed AppInfoConst record into the manager and splits its version text, so Init must
 * run after the app info is parsed and before AppConst::AfterInit.
 */
#include "framework/launch/VersionMgr.h"

#include "framework/launch/AppInfoConst.h"

namespace Quillon {

void VersionMgr::Init() {
    using QuillonPlugin::AppInfoConst;
    ChannelType = AppInfoConst::ChannelType;
    AppName = AppInfoConst::AppName;
    ChannelName = AppInfoConst::ChannelName;
    IsRelease = AppInfoConst::IsRelease;
    AppVersion = AppInfoConst::AppVersion;
    BundleVersionCode = AppInfoConst::BundleVersionCode;
    AppVersions = Split(AppVersion);
}

std::vector<std::string> VersionMgr::Split(const std::string& version) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = version.find('.', start);
        parts.push_back(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) return parts;
        // After a closing dot start equals the length, where substr still returns an empty piece:
        // "1.2." gives "1", "2" and "", and empty text gives one empty part.
        start = dot + 1;
    }
}

std::string VersionMgr::GetVersionJoinText(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) text += '.';
        text += parts[i];
    }
    return text;
}

} // namespace Quillon
