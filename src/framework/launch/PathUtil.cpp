/*
 * Joins the engine's folders into slash-terminated strings, so callers can append names directly;
 * AppConst::IsDevelopMode picks the source at each DataPath call.
 */
#include "framework/launch/PathUtil.h"

#include <fmt/format.h>

#include "engine/Runtime.h"
#include "framework/launch/AppConst.h"
#include "framework/launch/PlatformUtil.h"

namespace Quillon {

std::string PathUtil::RawDataPath() {
    return Engine::Runtime::Current().GetApplication().DataPath().string() + "/";
}

std::string PathUtil::DataPath() {
    if (!AppConst::IsDevelopMode) return RawDataPath();
    return Engine::Runtime::Current().GetApplication().AssetsPath().string() + "/";
}

std::string PathUtil::PlatformSubDataPath() {
    // Android gives "www/android/", a missing platform name "www//".
    return fmt::format("{0}/{1}/", "www", PlatformUtil::PlatformName().value_or(""));
}

} // namespace Quillon
