/*
 * Builds paths on each call from PathUtil::RawDataPath, which already ends in a slash: a data
 * folder of /d gives /d/Data/Config/OperationConfig.bytes and /d/Log/.
 */
#pragma once
// Files and folders of the writable data folder.
#include "framework/launch/PathUtil.h"

namespace Quillon {

struct PathConst {
    static std::string ConfigDir() { return PathUtil::RawDataPath() + "Data/Config/"; }
    static std::string OperationConfigPath() { return ConfigDir() + "OperationConfig.bytes"; }
    static constexpr const char* WssGameConfigFilePrefix = "W";
    // LogMgr::Init deletes this folder with all its content, so keep nothing else here.
    static std::string LogDir() { return PathUtil::RawDataPath() + "Log/"; }
    static constexpr const char* ReceivedLog = "_Received.log";
    static constexpr const char* UnhandledLog = "_Unhandled.log";
};

} // namespace Quillon
