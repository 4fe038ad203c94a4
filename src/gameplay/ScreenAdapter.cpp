/*
 * Registers each adapter when it wakes and applies its stored layout at once, if the device test
 * passes, then takes it off the list when it is destroyed.
 */
#include "gameplay/ScreenAdapter.h"

#include "engine/render/Camera.h"
#include "engine/ui/UIRect.h"
#include "gameplay/ScreenController.h"

namespace ProjectApp {

void ScreenAdapter::Awake() {
    ScreenController::Register(*this);
    Adapt();
}

void ScreenAdapter::OnDestroy() {
    ScreenController::Unregister(*this);
}

bool ScreenAdapter::DeviceMatches() const {
    return MyDevice == AdaptationDevice::iPhoneX ? ScreenController::ThisIsXScreen()
                                                 : ScreenController::ThisIsIPad();
}

void ScreenAdapter::Adapt() {
    // Both screen tests answer false on the desktop, so the object keeps the layout it was made
    // with.
    if (!DeviceMatches()) return;
    Engine::Transform& t = GetTransform();
    switch (MyType) {
    case AdaptationType::Transform:
        t.SetLocalPosition(LocalPosition);
        t.SetLocalRotation(LocalRotation);
        t.SetLocalScale(LocalScale);
        break;
    case AdaptationType::Rect:
        if (auto* rect = GetComponent<Engine::UIRect>()) rect->size = RectSize;
        break;
    case AdaptationType::Camera:
        if (auto* camera = GetComponent<Engine::Camera>()) camera->orthographicSize = CameraSize;
        break;
    case AdaptationType::Anchored:
        // Depth is forced to 0 here, while the Transform case takes its z from LocalPosition.
        t.SetLocalPosition({AnchoredPosition.x, AnchoredPosition.y, 0});
        break;
    }
}

} // namespace ProjectApp
