#pragma once
// The packaged app-info record, filled by AppInfoParser.
#include <cstdint>
#include <string>

#include "framework/launch/ChannelType.h"

namespace QuillonPlugin {

struct AppInfoConst {
    static inline std::string AppName;
    // Replaced at start-up by what the native channel reports.
    static inline QuillonPlugin::ChannelType ChannelType = QuillonPlugin::ChannelType::LocalDebug;
    static inline std::string ChannelName;
    static inline bool IsRelease = false;
    static inline std::string AppVersion;
    static inline std::int64_t BundleVersionCode = 0;
};

} // namespace QuillonPlugin
