#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/art/Color.h"

#include <vector>

namespace Engine {

class SceneObject;

// Modal windows in screen space. The stack's object is a UI root (give it a UICanvas with a
// sortingOrder above the rest of the UI); windows are its children, drawn in stack order. A
// full-screen shade sits just under the top window and takes every pointer event that misses
// it, so nothing behind the top window (windows, UI or world) gets input.
class WindowStack : public Component {
public:
    Color shade = Color(0, 0, 0, 0.6f); // the dimming behind the top window

    // Shows a window on top (moving it under the stack when it lives elsewhere); an open one is
    // brought to the front.
    void Open(SceneObject& window);
    // Takes a window off the stack and hides it (deactivating or destroying it does the same);
    // the one below becomes the top.
    void Hide(SceneObject& window);
    void BringToFront(SceneObject& window);
    bool IsOpen(const SceneObject& window) const;
    // The window getting input, or nullptr when none is open (destroyed ones drop out).
    SceneObject* Top();
    std::size_t Count();

    void Awake() override;
    // Closes windows that were destroyed or deactivated directly, so the shade never outlives them.
    void LateUpdate() override;

private:
    std::vector<Handle<SceneObject>> windows; // bottom first
    Handle<SceneObject> blocker;
    void Prune();
    void Arrange();
};

} // namespace Engine
