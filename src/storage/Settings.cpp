/*
 * Two stored switches and the four scene objects that show them. The switches live in the store
 * and are read afresh on each query; the button handles and the change callback sit in one static
 * Buttons record, which Lauch fills and Redraw reads. Change flips a stored switch, runs the
 * callback and then redraws.
 */
#include "storage/Settings.h"

#include "engine/KeyValueStore.h"
#include "engine/audio/MusicPlayer.h"
#include "framework/storage/PrefsUtil.h"

namespace Tolvix {

namespace {
void Show(const Engine::Handle<Engine::SceneObject>& button, bool visible) {
    if (Engine::SceneObject* object = button.get()) object->SetActive(visible);
}
} // namespace

// A function-local static, built on first use, so Redraw before Lauch finds empty handles and has
// nothing to show.
Settings::Buttons& Settings::State() {
    static Buttons buttons;
    return buttons;
}

bool Settings::SoundsOn() {
    return Quillon::PrefsUtil::Store().GetInt(SoundKey, 1) == 1;
}
void Settings::SetSoundsOn(bool on) {
    Quillon::PrefsUtil::Store().SetInt(SoundKey, on ? 1 : 0);
    // ApplySound reads the switch back from the store, so the write has to come first.
    ApplySound();
}
void Settings::ApplySound() {
    Engine::MusicPlayer::SetMuted(!SoundsOn());
}
bool Settings::VibroOn() {
    return Quillon::PrefsUtil::Store().GetInt(VibroKey, 1) == 1;
}
void Settings::SetVibroOn(bool on) {
    Quillon::PrefsUtil::Store().SetInt(VibroKey, on ? 1 : 0);
}

// Replaces all four handles and the callback, then draws the stored state. The callback is not run
// here.
void Settings::Lauch(Engine::SceneObject* SoundButtons_ActiveButton,
                     Engine::SceneObject* SoundButtons_InactiveButton,
                     Engine::SceneObject* VibroButtons_ActiveButton,
                     Engine::SceneObject* VibroButtons_InactiveButton, std::function<void()> Callback) {
    Buttons& b = State();
    b.soundOn = SoundButtons_ActiveButton;
    b.soundOff = SoundButtons_InactiveButton;
    b.vibroOn = VibroButtons_ActiveButton;
    b.vibroOff = VibroButtons_InactiveButton;
    b.callback = std::move(Callback);
    Redraw();
}

void Settings::Redraw() {
    const Buttons& b = State();
    const bool sound = SoundsOn(), vibro = VibroOn();
    Show(b.soundOn, sound);
    Show(b.soundOff, !sound);
    Show(b.vibroOn, vibro);
    Show(b.vibroOff, !vibro);
}

void Settings::Change(SettingsButtonType Type) {
    if (Type == SettingsButtonType::Sounds)
        SetSoundsOn(!SoundsOn());
    else
        SetVibroOn(!VibroOn());
    // The callback already reads the new switch value, but the buttons still show the old one
    // until Redraw.
    if (State().callback) State().callback();
    Redraw();
}

} // namespace Tolvix
