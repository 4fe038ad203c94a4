#pragma once

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvent.h"

#include <map>
#include <vector>

namespace Engine {

class Media;

// Turns raw pointer changes into pointer events on scene objects: down, up and click go to the
// topmost UI control or world collider under the pointer, drags to whoever took the drag. Events
// bubble from the hit object to its parents until a handler marks them used.
class EventRouter {
public:
    static constexpr float kDragThreshold = 10.0f; // design pixels

    explicit EventRouter(Media& media) : media(media) {}
    void Process(const std::vector<Input::PointerChange>& changes);
    // Topmost first: UI raycast targets, then world colliders.
    std::vector<Handle<SceneObject>> HitTest(Vector2 screen) const;

private:
    struct Pointer {
        Vector2 press, last;
        Handle<SceneObject> pressHit, pressHandler, dragHandler;
        bool dragging = false;
        bool clickEligible = true;
        bool pressOnUI = false;
    };
    Media& media;
    std::map<int, Pointer> pointers;

    PointerEvent MakeEvent(int id, Vector2 position, const Pointer& p) const;
    using Hook = void (Component::*)(PointerEvent&);
    // Returns the object whose handler used the event, or nullptr.
    SceneObject* Bubble(SceneObject* start, Hook hook, const char* name, PointerEvent& e);
};

} // namespace Engine
