#pragma once

#include "engine/Component.h"

namespace Engine {

class SceneObject;

// Alpha over a whole subtree (multiplied down nested faders), and whether the subtree takes
// pointer events and clicks.
class GroupFader : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // False when an enabled fader on the object or above it turns interaction off.
    static bool InteractableAt(const SceneObject& object);
    static bool RaycastsAt(const SceneObject& object);
};

} // namespace Engine
