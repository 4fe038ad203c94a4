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
    return max <= 0 ? 1.0f : 1.0f - Offset() / max;
}

void ScrollView::SetVerticalNormalizedPosition(float v) {
    SetOffset((1.0f - std::clamp(v, 0.0f, 1.0f)) * MaxOffset());
}

void ScrollView::Scroll(float notches) {
    if (!vertical) return;
    SetOffset(Offset() - notches * scrollSensitivity);
}

void ScrollView::Update() {
    float dt = Time::Get().unscaledDeltaTime;
    if (dragging || velocity == 0.0f || dt <= 0) return;
    if (!inertia) {
        velocity = 0;
        return;
    }
    float before = Offset();
    SetOffset(before + velocity * dt);
    velocity *= std::pow(decelerationRate, dt);
    // Hitting an end or crawling: stop.
    if (Offset() == before || std::abs(velocity) < 1.0f) velocity = 0;
}

void ScrollView::OnBeginDrag(PointerEvent& e) {
    e.used = true;
    dragging = true;
    velocity = 0;
}

void ScrollView::OnDrag(PointerEvent& e) {
    e.used = true;
    if (!vertical) return;
    // Content follows the finger: dragging up (positive y) scrolls towards the bottom.
    SetOffset(Offset() + e.delta.y);
    float dt = std::max(Time::Get().unscaledDeltaTime, 1e-4f);
    float v = e.delta.y / dt;
    velocity = velocity == 0 ? v : velocity + (v - velocity) * 0.5f;
}

void ScrollView::OnEndDrag(PointerEvent& e) {
    e.used = true;
    dragging = false;
    if (!vertical || !inertia) velocity = 0;
}

} // namespace Engine
