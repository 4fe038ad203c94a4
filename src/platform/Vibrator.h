#pragma once
// The device vibrator on the desktop: while it "vibrates" the main camera is nudged to and fro by
// a few pixels, so the player feels the hit with the eyes. Patterns read as on a phone: wait, on,
// wait, on, ... in milliseconds; `repeat` is the index to loop back to, or -1 to play once.
// Real time: a pause of the game's clock does not stretch a buzz.
#include "engine/Component.h"
#include "engine/HookList.h"
#include "engine/Vector.h"

#include <cstdint>
#include <vector>

namespace Platform {

class Vibrator : public Engine::Component {
public:
    static constexpr float NudgeUnits = 0.08f; // world units: 8 design pixels

    static void Vibrate(std::int64_t milliseconds);
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    static void Cancel();
    // Whether the motor is on now.
    static bool Buzzing();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static Vibrator* Find(bool create);
    void Play(const std::vector<std::int64_t>& pattern, int repeat);
    void Advance(double seconds);
    void Undo();

    std::vector<std::int64_t> pattern;
    int repeat = -1;
    std::size_t index = 0;
    double inSegment = 0;
    bool on = false;
    int flip = 0;
    Engine::Vector3 applied{0, 0, 0};
    Engine::Handle<Engine::Component> nudged; // the camera moved by `applied`
    Engine::HookId endOfFrame = 0;
};

} // namespace Platform
