#pragma once
// Base of the reward windows: shown and hidden on the HUD's window stack, with the banner ad
// while open for the windows that show one.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/WindowStack.h"

namespace ProjectApp {

class RewardWindow : public Engine::Component {
public:
    Engine::Handle<Engine::WindowStack> stack;

    bool IsOpen() const;

protected:
    void OpenWindow(bool withBanner);
    void HideWindow(bool withBanner);
};

} // namespace ProjectApp
