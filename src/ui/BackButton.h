#pragma once
// The phone's back button (Escape on the desktop): it closes the window on top the way its own
// close button does (pressed as a pointer would press it, so an ad or a payout behind that button
// runs as usual), else it asks whether to quit. Nothing happens under an ad (its X closes it)
// or while a text field has the keyboard (Escape ends the edit there).
#include "engine/Component.h"

namespace Engine {
class SceneObject;
}

namespace ProjectApp {

class BackButton : public Engine::Component {
public:
    // The buttons that close a window, by the names the windows give them, first match wins.
    static constexpr const char* CloseNames[] = {"CloseBtn", "Close", "BackBtn", "Later",
                                                 "Collect",  "OkBtn", "Ok"};

    Engine::SceneObject* quitWindow = nullptr; // "Quit the game?"; its "Close" cancels

    void Update() override;
    // What Escape does, also for tests and scripts.
    void Press();
    // The window getting input now, or nullptr when none is open.
    static Engine::SceneObject* TopWindow();
    void AskToQuit();
};

} // namespace ProjectApp
