#pragma once
// Framework constants and switches.
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "framework/launch/ChannelType.h"

namespace Quillon {

struct AppConst {
    static inline std::string PackageName;
    static inline bool IsDebugVersion = true;
    static inline std::string PackageVersion = Engine::Application::Version();
    static constexpr const char* FrameVersion = "3.0.0";
    static constexpr const char* CommonModuleVersion = "3.0.0";
    static inline std::optional<std::string> ConfigInternalVersion;
    static inline std::optional<std::string> ConfigServerVersion;
    static inline bool IsDevelopMode = true;
    static inline bool IsDebugMode = true;
    static inline bool IsHotUpdateMode = false;
    // Stays 0: nothing in the start-up calls UpdateFrameRate.
    static inline float FrameRateTimestep = 0.0f;
    static constexpr const char* ABExtName = ".bytes";
    static inline bool IsReleaseApp = false;
    static inline QuillonPlugin::ChannelType ChannelType = QuillonPlugin::ChannelType::LocalDebug;
    static inline std::vector<std::string> AppVersions;

    static void Init() {
        IsDevelopMode = true;
        IsHotUpdateMode = false;
        IsDebugMode = true;
    }
    // Copies the release flag, channel type and version parts from the version manager.
    static void AfterInit();
    // What the native channel reports at start-up replaces the packaged channel type: a debug
    // build is LocalDebug, any other NetRelease.
    static void ApplyNativeDebugFlag(bool isDebug);
    static void UpdateFrameRate(int targetFrameRate) { FrameRateTimestep = 1.0f / float(targetFrameRate); }
};

} // namespace Quillon
