#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/ClickEvent.h"
#include "engine/ui/ScrollMotion.h"

namespace Engine {

class Camera;

// Scrolls the world vertically by moving its own object, which carries the main camera (on it or
// below it): bodies in the world are never moved by a scroll, and screen points, drawing and
// pointer hits all follow the camera. It gets the drags nobody else takes that begin on the world
// (on empty space or on colliders without a drag handler), never those that begin on UI. Drags
// follow the finger, glide on after release and stop at either end of the content.
//
// Offsets are design pixels: 0 shows the top of the content, MaxOffset() its bottom.
class WorldScrollView : public Component {
public:
    bool vertical = true; // may be switched off and on while a drag is under way
    ScrollMotion motion;
    float contentTop = 0.0f; // world y of the content's top edge
    // The begin, drag and end of every drag this view receives, scrolling or not (swipe handlers
    // listen here and may switch `vertical` off for a throw). Components on this object get the
    // same OnBeginDrag / OnDrag / OnEndDrag hooks, in component order.
    UIEvent<PointerEvent&> onBeginDrag, onDrag, onEndDrag;

    void SetContentHeight(float pixels);
    float ContentHeight() const { return contentHeight; }
    float Offset() const { return offset; }
    void SetOffset(float pixels);
    float MaxOffset() const;
    float Velocity() const { return motion.Velocity(); }
    bool Dragging() const { return motion.Dragging(); }
    // The camera's pixels per world unit (100 at its default size).
    float PixelsPerUnit() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;

private:
    mutable Handle<Camera> camera; // the first one below, found on first use
    float contentHeight = 0.0f;
    float offset = 0.0f;
    void Place();
};

} // namespace Engine
