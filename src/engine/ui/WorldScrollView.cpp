/*
 * Scrolls by moving the object that carries the camera. Drag events and the glide stepped in
 * Update both ask motion for a new offset, then go through SetOffset, which clamps it and has
 * Place turn it into a world position. The view is listed in Media's worldScrolls from OnEnable
 * until OnDisable.
 */
#include "engine/ui/WorldScrollView.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/media/Media.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"

#include <algorithm>

namespace Engine {

void WorldScrollView::SetContentHeight(float pixels) {
    contentHeight = std::max(0.0f, pixels);
    // Shorter content can leave the old offset past the new end, so it is clamped again.
    SetOffset(offset);
}

float WorldScrollView::MaxOffset() const {
    // Content no taller than the screen gives 0, which keeps the clamp range in SetOffset valid.
    return std::max(0.0f, contentHeight - static_cast<float>(Display::kDesignHeight));
}

float WorldScrollView::PixelsPerUnit() const {
    if (!camera) {
        const std::vector<Camera*> cams = GetComponentsInChildren<Camera>();
        // While no camera is found, the search is repeated on the next call and 100 is used.
        if (!cams.empty()) camera = Handle<Camera>(*cams.front());
    }
    return camera ? camera->PixelsPerUnit() : 100.0f;
}

void WorldScrollView::SetOffset(float pixels) {
    offset = std::clamp(pixels, 0.0f, MaxOffset());
    Place();
}

void WorldScrollView::Place() {
    // The view's centre sits half a screen below the content's top, then `offset` further down.
    const float ppu = PixelsPerUnit();
    Vector3 p = GetTransform().Position();
    // At 100 pixels per unit, raising offset by 50 lowers the centre by 0.5 world units.
    p.y = contentTop - (static_cast<float>(Display::kDesignHeight) * 0.5f + offset) / ppu;
    GetTransform().SetPosition(p);
}

void WorldScrollView::OnEnable() {
    Media::Current().worldScrolls.Add(this);
    Place();
}

void WorldScrollView::OnDisable() {
    if (Media* m = Media::TryCurrent()) m->worldScrolls.Remove(this);
}

void WorldScrollView::Update() {
    const float dt = Time::Get().unscaledDeltaTime;
    const float before = offset;
    const float after = motion.Glide(before, dt);
    if (after != before) SetOffset(after);
    // Settle gets the clamped offset rather than after, so it sees the distance really moved.
    motion.Settle(before, offset, dt);
}

void WorldScrollView::OnBeginDrag(PointerEvent& e) {
    e.used = true;
    motion.BeginDrag();
    onBeginDrag.Invoke(e);
}

void WorldScrollView::OnDrag(PointerEvent& e) {
    e.used = true;
    onDrag.Invoke(e); // a swipe handler may switch scrolling off before this drag counts
    // The world follows the finger: dragging up shows what lies further down.
    if (vertical) SetOffset(motion.Drag(offset, e.delta.y, Time::Get().unscaledDeltaTime));
}

void WorldScrollView::OnEndDrag(PointerEvent& e) {
    e.used = true;
    motion.EndDrag(vertical);
    onEndDrag.Invoke(e);
}

} // namespace Engine
