/*
 * Answers platform questions by asking the running engine on each call, so nothing is cached and
 * the runtime must exist. IsStandalone is simply the negation of the mobile test, and IsEditor is
 * a separate engine flag, read apart from the platform value.
 */
#include "framework/launch/PlatformUtil.h"

#include "engine/Runtime.h"

namespace Quillon {

namespace {
Engine::RuntimePlatform Platform() {
    return Engine::Runtime::Current().GetApplication().Platform();
}
} // namespace

std::optional<std::string> PlatformUtil::PlatformName() {
    switch (Platform()) {
    case Engine::RuntimePlatform::Android:
        return "android";
    case Engine::RuntimePlatform::IPhone:
        return "ios";
    case Engine::RuntimePlatform::LinuxDesktop:
        break;
    }
    return std::nullopt;
}

bool PlatformUtil::IsEditor() {
    return Engine::Runtime::Current().GetApplication().IsEditor();
}
bool PlatformUtil::IsMobilePlatform() {
    return IsAndroid() || IsiOS();
}
bool PlatformUtil::IsStandalone() {
    return !IsMobilePlatform();
}
bool PlatformUtil::IsAndroid() {
    return Platform() == Engine::RuntimePlatform::Android;
}
bool PlatformUtil::IsiOS() {
    return Platform() == Engine::RuntimePlatform::IPhone;
}

} // namespace Quillon
