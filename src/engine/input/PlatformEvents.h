#pragma once

namespace Engine {

class Media;

// The window's events of one frame, read from SDL at the platform-events stage: quit, focus and
// minimise go to the application, keys, text and the pointer to the input queue, mouse wheels to
// the scroll view under the pointer. Without a window there is nothing to read.
class PlatformEvents {
public:
    void Poll(Media& media);
    bool QuitRequested() const { return quitRequested; }

private:
    bool quitRequested = false;
};

} // namespace Engine
