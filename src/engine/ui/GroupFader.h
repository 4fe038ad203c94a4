#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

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

    static constexpr float FadeStep = 0.2f; // alpha per frame
    // Fades a group in (shown first) or out (hidden at the end), a step a frame; adds a fader
    // when the group has none. Run by whoever owns the group's look (the HUD, a lane).
    static Routine Fade(Handle<SceneObject> group, bool fadeIn);
};

} // namespace Engine
