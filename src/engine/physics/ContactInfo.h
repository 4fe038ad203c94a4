#pragma once

#include "engine/Vector.h"

namespace Engine {

class Collider2D;
class SceneObject;

// A contact that began during the last physics step, as seen from one side.
struct ContactInfo {
    Collider2D* collider = nullptr;      // this side's collider
    Collider2D* otherCollider = nullptr; // the one touched
    SceneObject* otherObject = nullptr;
    Vector2 point;
    Vector2 normal;           // pointing from this side to the other
    Vector2 relativeVelocity; // other's velocity minus this one's
};

} // namespace Engine
