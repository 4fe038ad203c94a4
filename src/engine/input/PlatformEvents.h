#pragma once

#include <SDL2/SDL_touch.h>

#include <optional>
#include <vector>

namespace Engine {

class Application;
class Media;

// The window's events of one frame, read from SDL at the platform-events stage: quit, focus and
// minimise go to the application (a minimised window pauses the game as a phone in the
// background does, until it is shown again), keys, text, the mouse and fingers to the input queue
// (in screen points, through the display's one window-to-design conversion), mouse wheels to the
// scroll view under the pointer, F11 to the display's fullscreen. Without a window there is nothing
// to read.
class PlatformEvents {
public:
    void Poll(Media& media);
    bool QuitRequested() const { return quitRequested; }

private:
    bool quitRequested = false;
    bool pausedByWindow = false;
    std::vector<std::optional<SDL_FingerID>> fingers; // pointer id = index
    int FingerPointer(SDL_FingerID finger, bool down);
    void Minimised(Application& app, bool minimised);
};

} // namespace Engine
