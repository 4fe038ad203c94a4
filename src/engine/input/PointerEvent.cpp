/*
 * Answers tag queries by scanning the event's hits from the top, skipping handles that no longer
 * resolve.
 */
#include "engine/input/PointerEvent.h"

namespace Engine {

bool PointerEvent::IsOver(std::string_view tag) const {
    return FirstHitWithTag(tag) != nullptr;
}

SceneObject* PointerEvent::FirstHitWithTag(std::string_view tag) const {
    for (const auto& h : hits)
        if (SceneObject* o = h.get(); o && o->CompareTag(tag)) return o;
    return nullptr;
}

} // namespace Engine
