#pragma once
// The vibrator as the game uses it; every call does nothing while VibroOn is false (the settings'
// vibration switch, copied here by the HUD). On the desktop a buzz is a short camera nudge.
//
//   xVibration::Vibrate(xVibration::Type::Medium);
#include <cstdint>
#include <vector>

namespace ProjectApp {

class xVibration {
public:
    enum class Type { Light, Medium, Heavy };
    static constexpr std::int64_t DefaultMilliseconds = 100;
    static constexpr std::int64_t LightMilliseconds = 35;
    static constexpr std::int64_t MediumMilliseconds = 45;
    static constexpr std::int64_t HeavyMilliseconds = 60;

    static inline bool VibroOn = true;

    static void Vibrate();
    static void Vibrate(Type type);
    static void Vibrate(std::int64_t milliseconds);
    // Wait, on, wait, on ... in milliseconds; `repeat` is the index to loop from, -1 for once.
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    static void Cancel();
};

} // namespace ProjectApp
