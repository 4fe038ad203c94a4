#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"

namespace Engine {

class UIRect;

// A vertical scroll area: its rectangle is the viewport, content is a child rectangle anchored to
// the top whose height is the scrollable length. Drags move the content; released drags glide
// on and slow down; the content never leaves its range.
class ScrollView : public Component {
public:
    UIRect* content = nullptr;
    bool vertical = true; // may be switched off and on while a drag is under way
    bool inertia = true;
    float decelerationRate = 0.135f; // fraction of speed left after one second
    float scrollSensitivity = 60.0f; // pixels per mouse-wheel notch

    // Content offset in pixels: 0 shows the top, MaxOffset() the bottom.
    float Offset() const;
    void SetOffset(float pixels);
    float MaxOffset() const;
    // 1 at the top, 0 at the bottom.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float Velocity() const { return velocity; }
    void StopMovement() { velocity = 0; }
    bool Dragging() const { return dragging; }
    void Scroll(float notches);

    void Update() override;
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;

private:
    bool dragging = false;
    float velocity = 0; // pixels per second, positive scrolls down the content
};

} // namespace Engine
