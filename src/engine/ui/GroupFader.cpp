/*
 * Answers whether an object may be used or hit by walking from it up to the root; one enabled
 * fader that refuses is enough, and a permissive one nearer the object cannot override it.
 */
#include "engine/ui/GroupFader.h"

#include "engine/SceneObject.h"

namespace Engine {

bool GroupFader::InteractableAt(const SceneObject& object) {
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

} // namespace Engine
