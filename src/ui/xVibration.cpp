#include "ui/xVibration.h"

#include "platform/Vibrator.h"

namespace ProjectApp {

void xVibration::Vibrate() {
    Vibrate(DefaultMilliseconds);
}

void xVibration::Vibrate(Type type) {
    Vibrate(type == Type::Light    ? LightMilliseconds
            : type == Type::Medium ? MediumMilliseconds
                                   : HeavyMilliseconds);
}

void xVibration::Vibrate(std::int64_t milliseconds) {
    if (VibroOn) Platform::Vibrator::Vibrate(milliseconds);
}

void xVibration::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    if (VibroOn) Platform::Vibrator::Vibrate(pattern, repeat);
}

void xVibration::Cancel() {
    // Stopping is always allowed: the switch may have gone off in the middle of a buzz.
    Platform::Vibrator::Cancel();
}

} // namespace ProjectApp
