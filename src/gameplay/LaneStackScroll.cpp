/*
 * Keeps the camera in step with the scroll view: the view's offset counts in pixels down from the
 * top of the content, while the camera height counts in world units up from ContentBottom. Methods
 * that change the offset or the height end in SyncCamera, and LateUpdate repeats it for scrolling
 * done by the view itself.
 */
#include "gameplay/LaneStackScroll.h"

#include "engine/Transform.h"
#include "engine/render/Display.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIRect.h"

namespace ProjectApp {

namespace {
constexpr float PixelsPerUnit = 100.0f;
constexpr float HalfView = static_cast<float>(Engine::Display::kDesignHeight) / 2.0f / PixelsPerUnit;
} // namespace

Engine::UIRect& LaneStackScroll::UIContent() {
    return *scroll->content;
}

void LaneStackScroll::SetContentHeight(float pixels) {
    // Growing the content keeps the part on screen where it was: the offset counts from the top.
    const float before = ContentHeight();
    scroll->content->size.y = pixels;
    // The first sizing has no earlier height to keep in place, so the offset stays as it is.
    if (before > 0) scroll->SetOffset(scroll->Offset() + (pixels - before));
    SyncCamera();
}

float LaneStackScroll::ContentHeight() const {
    return scroll && scroll->content ? scroll->content->size.y : 0.0f;
}

void LaneStackScroll::SetVerticalScrolling(bool on) {
    scroll->vertical = on;
    if (!on) scroll->StopMovement();
}

bool LaneStackScroll::VerticalScrolling() const {
    return scroll->vertical;
}

float LaneStackScroll::WorldToContentPixels(float worldY) const {
    return (worldY - ContentBottom) * PixelsPerUnit;
}

void LaneStackScroll::ScrollToBottom() {
    scroll->SetOffset(scroll->MaxOffset());
    SyncCamera();
}

void LaneStackScroll::CenterOn(float worldY) {
    const float top = ContentBottom + ContentHeight() / PixelsPerUnit;
    // SyncCamera's formula solved for the offset: with the top at 30, a half view of 10 and worldY
    // 12, the offset is 8 units, or 800 pixels.
    scroll->SetOffset((top - HalfView - worldY) * PixelsPerUnit);
    SyncCamera();
}

void LaneStackScroll::LateUpdate() {
    SyncCamera();
}

void LaneStackScroll::SyncCamera() {
    if (!cameraTransform || !scroll) return;
    const float top = ContentBottom + ContentHeight() / PixelsPerUnit;
    Engine::Vector3 p = cameraTransform->Position();
    p.y = top - HalfView - scroll->Offset() / PixelsPerUnit;
    cameraTransform->SetPosition(p);
}

} // namespace ProjectApp
