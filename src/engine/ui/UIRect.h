#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"

#include <optional>

namespace Engine {

// A rectangle in design pixels, origin bottom left, y up.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    ScreenRect Intersect(const ScreenRect& o) const;
    float Top() const { return y + height; }
};

// Screen-space layout of a UI object: anchors in the parent's rectangle (or the screen), a pivot
// and a size. The object's local position is the pivot's offset from the anchors, in design
// pixels, so move tweens work on UI objects unchanged; local scale scales about the pivot.
class UIRect : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 size{100.0f, 100.0f}; // added to the anchor box (the whole size when anchors meet)

    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretches over the whole parent.
    void Stretch();

    ScreenRect Rect() const;
    // Scale of this rectangle on screen (product of UI scales up the chain).
    Vector2 Scale() const;
    UIRect* ParentRect() const;
};

// Root of a UI tree drawn over the world; trees draw in order of sortingOrder.
class UICanvas : public Component {
public:
    int sortingOrder = 0;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
