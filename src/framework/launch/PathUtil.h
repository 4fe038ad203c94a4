#pragma once
// Folder paths of the running application, each ending in "/". Read from the engine when asked,
// so they follow the runtime's folders.
#include <string>

namespace Quillon {

class PathUtil {
public:
    // The writable per-application data folder.
    static std::string RawDataPath();
    // The packaged read-only folder in develop mode, else the writable one.
    static std::string DataPath();
    // "www/<platform>/"; the platform part is empty on the desktop.
    static std::string PlatformSubDataPath();
    static std::string PlatformDataPath() { return DataPath() + PlatformSubDataPath(); }
    static std::string ToFileUrl(const std::string& path) { return "file:///" + path; }
};

} // namespace Quillon
