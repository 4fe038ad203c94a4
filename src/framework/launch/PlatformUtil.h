#pragma once
// Plain platform tests on the engine's platform.
#include <optional>
#include <string>

namespace Quillon {

class PlatformUtil {
public:
    // The platform folder name: "android", "ios", none on the desktop.
    static std::optional<std::string> PlatformName();
    static bool IsEditor();
    static bool IsMobilePlatform();
    static bool IsStandalone();
    static bool IsAndroid();
    static bool IsiOS();
};

} // namespace Quillon
