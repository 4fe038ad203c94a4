#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector.h"
#include "engine/ui/ScrollMotion.h"

namespace Engine {

class UIRect;

// A vertical scroll area: its rectangle is the viewport, content is a child rectangle anchored to
// the top whose height is the scrollable length. Drags move the content; released drags glide
// on and slow down; the content never leaves its range.
class ScrollView : public Component {
public:
    Handle<UIRect> content;
    bool vertical = true; // may be switched off and on while a drag is under way
    ScrollMotion motion;
    float scrollSensitivity = 60.0f; // pixels per mouse-wheel notch

    // Content offset in pixels: 0 shows the top, MaxOffset() the bottom.
    float Offset() const;
    void SetOffset(float pixels);
    float MaxOffset() const;
    // 1 at the top, 0 at the bottom.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float Velocity() const { return motion.Velocity(); }
    void StopMovement() { motion.Stop(); }
    bool Dragging() const { return motion.Dragging(); }
    void Scroll(float notches);

    void Update() override;
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;
};

} // namespace Engine
