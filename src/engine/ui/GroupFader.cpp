/*
 * Tells whether an object accepts input by walking up through its ancestors' GroupFaders, and
 * fades a group in or out as a coroutine that moves alpha one step a frame.
 */
#include "engine/ui/GroupFader.h"

#include <algorithm>

#include "engine/SceneObject.h"

namespace Engine {

bool GroupFader::InteractableAt(const SceneObject& object) {
    // The walk starts at the object itself, and one enabled fader that refuses is enough; disabled
    // faders are passed over.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto* f = t->Object().GetComponent<GroupFader>(); f && f->Enabled() && !f->interactable)
            return false;
    return true;
}

bool GroupFader::RaycastsAt(const SceneObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto* f = t->Object().GetComponent<GroupFader>(); f && f->Enabled() && !f->blocksRaycasts)
            return false;
    return true;
}

Routine GroupFader::Fade(Handle<SceneObject> group, bool fadeIn) {
    GroupFader* fader = group->GetComponent<GroupFader>();
    if (!fader) fader = &group->AddComponent<GroupFader>();
    // The fader may be destroyed between frames, so this handle is checked after each wait, before
    // the raw pointer is used again.
    Handle<GroupFader> alive(*fader);
    if (fadeIn) {
        group->SetActive(true);
        float value = 0.0f;
        fader->alpha = value;
        // The small tolerance keeps float rounding from losing the last step.
        while (value + FadeStep <= 1.0f + 1e-6f) {
            co_await NextFrame();
            if (!alive.alive()) co_return;
            value += FadeStep;
            fader->alpha = std::min(value, 1.0f);
        }
    } else {
        float value = 1.0f;
        fader->alpha = value;
        while (true) {
            co_await NextFrame();
            if (!alive.alive()) co_return;
            value -= FadeStep;
            // Alpha 0 is shown for a frame first: with a step of 0.25, the fourth step reaches 0
            // and the fifth deactivates the group.
            if (value < -1e-6f) {
                group->SetActive(false);
                co_return;
            }
            fader->alpha = std::max(value, 0.0f);
        }
    }
}

} // namespace Engine
