/*
 * Moves a content rectangle inside a viewport by changing its local y. Drags, wheel steps, glides
 * and normalized positions all end in SetOffset, which clamps to the scrollable range, while
 * ScrollMotion keeps the speed.
 */
#include "engine/ui/ScrollView.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float ScrollView::Offset() const {
    return content ? content->GetTransform().LocalPosition().y : 0.0f;
}

float ScrollView::MaxOffset() const {
    const UIRect* view = GetComponent<UIRect>();
    if (!content || !view) return 0;
    // Content shorter than the viewport gives 0, which pins it to the top.
    return std::max(0.0f, content->Rect().height - view->Rect().height);
}

void ScrollView::SetOffset(float pixels) {
    if (!content) return;
    Vector3 p = content->GetTransform().LocalPosition();
    p.y = std::clamp(pixels, 0.0f, MaxOffset());
    content->GetTransform().SetLocalPosition(p);
}

float ScrollView::VerticalNormalizedPosition() const {
    float max = MaxOffset();
    // Offset 100 of 400 gives 0.75; without any range it reports the top and avoids dividing by
    // zero.
    return max <= 0 ? 1.0f : 1.0f - Offset() / max;
}

void ScrollView::SetVerticalNormalizedPosition(float v) {
    SetOffset((1.0f - std::clamp(v, 0.0f, 1.0f)) * MaxOffset());
}

void ScrollView::Scroll(float notches) {
    if (!vertical) return;
    // A positive notch scrolls towards the top: one notch lowers the offset by 60 at the default
    // sensitivity.
    SetOffset(Offset() - notches * scrollSensitivity);
}

void ScrollView::Update() {
    const float dt = Time::Get().unscaledDeltaTime;
    const float before = Offset();
    SetOffset(motion.Glide(before, dt));
    // Offset() is read again because SetOffset may have clamped the glide.
    motion.Settle(before, Offset(), dt);
}

void ScrollView::OnBeginDrag(PointerEvent& e) {
    e.used = true;
    motion.BeginDrag();
}

void ScrollView::OnDrag(PointerEvent& e) {
    e.used = true;
    if (!vertical) return;
    // Content follows the finger: dragging up (positive y) scrolls towards the bottom.
    SetOffset(motion.Drag(Offset(), e.delta.y, Time::Get().unscaledDeltaTime));
}

void ScrollView::OnEndDrag(PointerEvent& e) {
    e.used = true;
    motion.EndDrag(vertical);
}

} // namespace Engine
