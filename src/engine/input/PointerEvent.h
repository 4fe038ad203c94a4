#pragma once

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Vector.h"

#include <vector>

namespace Engine {

// One pointer (mouse button or finger) event. Screen positions are design pixels with the origin
// at the bottom left and y up, like world coordinates.
struct PointerEvent {
    int pointerId = 0;
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;                   // since the previous event of this pointer
    Vector3 worldPosition;           // under the main camera
    Handle<SceneObject> target;      // the object whose components get this event
    Handle<SceneObject> pressTarget; // where the pointer went down
    // Everything under the pointer, topmost first: UI controls, then world colliders.
    std::vector<Handle<SceneObject>> hits;
    bool dragging = false;
    // A handler sets this to keep the event from bubbling to parent objects.
    bool used = false;

    // Whether an object with this tag is under the pointer.
    bool IsOver(std::string_view tag) const;
    SceneObject* FirstHitWithTag(std::string_view tag) const;
};

} // namespace Engine
