#pragma once
// The sound and vibration switches, and the four buttons that show them.
#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include <functional>

namespace Tolvix {

enum class SettingsButtonType { Sounds = 0, Vibro = 1 };

class Settings {
public:
    static constexpr const char* SoundKey = "SoundOn";
    static constexpr const char* VibroKey = "VibroOn";

    // Stored 1 means on (the default); the setters store 1 or 0 and do not flush.
    static bool SoundsOn();
    // Also mutes or unmutes all sound (music and effects) at once.
    static void SetSoundsOn(bool on);
    // Mutes or unmutes all sound by the stored switch (at start-up).
    static void ApplySound();
    static bool VibroOn();
    static void SetVibroOn(bool on);

    static void Lauch(Engine::SceneObject* SoundButtons_ActiveButton,
                      Engine::SceneObject* SoundButtons_InactiveButton,
                      Engine::SceneObject* VibroButtons_ActiveButton,
                      Engine::SceneObject* VibroButtons_InactiveButton, std::function<void()> Callback);
    // Each active-state button shows while its switch is on, the inactive one while it is off.
    // Buttons that no longer exist are skipped.
    static void Redraw();
    // Toggles one switch, then calls the change callback and redraws.
    static void Change(SettingsButtonType Type);

private:
    struct Buttons {
        Engine::Handle<Engine::SceneObject> soundOn, soundOff, vibroOn, vibroOff;
        std::function<void()> callback;
    };
    static Buttons& State();
};

} // namespace Tolvix
