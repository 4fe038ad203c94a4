/*
 * Computes where UI rectangles land on screen and registers canvases for drawing. Rect and Scale
 * store nothing: each call climbs through the parent rectangles to the screen-sized root, so a
 * change in a parent shows at once in its children.
 */
#include "engine/ui/UIRect.h"

#include "engine/SceneObject.h"
#include "engine/media/Media.h"

#include <algorithm>

namespace Engine {

ScreenRect ScreenRect::Intersect(const ScreenRect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    // Rectangles that do not overlap give a zero size rather than a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Leaves the pivot and local position alone, so a non-zero position still shifts the rectangle.
void UIRect::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    size = {0, 0};
}

UIRect* UIRect::ParentRect() const {
    Transform* p = GetTransform().Parent();
    return p ? p->Object().GetComponentInParent<UIRect>(true) : nullptr;
}

Vector2 UIRect::Scale() const {
    Vector2 s = GetTransform().LocalScale();
    if (UIRect* p = ParentRect()) {
        Vector2 ps = p->Scale();
        s = {s.x * ps.x, s.y * ps.y};
    }
    return s;
}

ScreenRect UIRect::Rect() const {
    ScreenRect parent{0, 0, static_cast<float>(Display::kDesignWidth),
                      static_cast<float>(Display::kDesignHeight)};
    Vector2 parentScale{1, 1};
    if (UIRect* p = ParentRect()) {
        parent = p->Rect();
        parentScale = p->Scale();
    }
    Vector2 own = GetTransform().LocalScale();
    Vector2 scale{own.x * parentScale.x, own.y * parentScale.y};
    // The anchor box in the parent, then the pivot's reference point inside it.
    float ax0 = parent.x + anchorMin.x * parent.width, ax1 = parent.x + anchorMax.x * parent.width;
    float ay0 = parent.y + anchorMin.y * parent.height, ay1 = parent.y + anchorMax.y * parent.height;
    // Anchor box sizes are already in screen pixels; the size delta is in local pixels.
    float w = (ax1 - ax0) + size.x * scale.x;
    float h = (ay1 - ay0) + size.y * scale.y;
    Vector3 pos = GetTransform().LocalPosition();
    // The position uses the parent's scale only, so scaling an object leaves its pivot in place.
    // In a parent 1000 wide at 0 with centred anchors and pivot, position 100 and size 200 give px
    // 600 and a left edge of 500.
    float px = ax0 + (ax1 - ax0) * pivot.x + pos.x * parentScale.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + pos.y * parentScale.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

void UICanvas::OnEnable() {
    Media::Current().canvases.Add(this);
}

void UICanvas::OnDisable() {
    // Media may already be gone when a canvas is disabled.
    if (Media* m = Media::TryCurrent()) m->canvases.Remove(this);
}

} // namespace Engine
