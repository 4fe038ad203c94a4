#pragma once
// The app-info record as the running application sees it, with the version split in parts.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/launch/ChannelType.h"
#include "framework/module/BaseMgr.h"

namespace Quillon {

class VersionMgr : public BaseMgr<VersionMgr> {
public:
    static constexpr const char* TypeName = "VersionMgr";

    QuillonPlugin::ChannelType ChannelType = QuillonPlugin::ChannelType::LocalDebug;
    std::string AppName;
    std::string ChannelName;
    bool IsRelease = false;
    std::string AppVersion;
    std::int64_t BundleVersionCode = 0;
    std::vector<std::string> AppVersions;

    void Init() override;

    // Split at every "." with empty pieces kept.
    static std::vector<std::string> Split(const std::string& version);
    static int GetMainVersion(const std::vector<std::string>& parts) { return std::stoi(parts.at(0)); }
    static int GetSubVersion(const std::vector<std::string>& parts) { return std::stoi(parts.at(1)); }
    static int GetSmallVersion(const std::vector<std::string>& parts) { return std::stoi(parts.at(2)); }
    static std::string GetVersionJoinText(const std::vector<std::string>& parts);
};

} // namespace Quillon
