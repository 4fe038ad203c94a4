#pragma once

#include "engine/Vector.h"
#include "engine/anim/TweenSystem.h"

namespace Engine {

class Transform;

// The game's tweening calls. Transform tweens start from wherever the object is when their
// delay has run out, and die quietly with their object.
namespace Tween {

TweenRef Value(float from, float to, float duration, SmallFunction<void(float)> onValue);
TweenRef Move(Transform& target, Vector3 to, float duration);      // world position
TweenRef MoveLocal(Transform& target, Vector3 to, float duration); // local position
TweenRef Scale(Transform& target, Vector2 to, float duration);     // local scale
// Kills every tween without completing it (complete = true runs their completions first).
void KillAll(bool complete = false);

} // namespace Tween
} // namespace Engine
