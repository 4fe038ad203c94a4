/*
 * Keeps enabled cameras in the media layer's list, from which the main one is picked, and converts
 * between world and screen points. The two conversions are inverses in the plane: one subtracts
 * the camera position, undoes its rotation and scales, the other runs those steps backwards.
 */
#include "engine/render/Camera.h"

#include "engine/SceneObject.h"
#include "engine/media/Media.h"

#include <cmath>
#include <numbers>

namespace Engine {

void Camera::OnEnable() {
    Media::Current().cameras.Add(this);
}

void Camera::OnDisable() {
    // Disabling may come when no media layer is current; then there is no list to leave.
    if (Media* m = Media::TryCurrent()) m->cameras.Remove(this);
}

float Camera::PixelsPerUnit() const {
    // At size 9.6 this is 1920 / 19.2 = 100. The size must not be zero.
    return static_cast<float>(Display::kDesignHeight) / (2.0f * orthographicSize);
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform& t = GetTransform();
    Vector3 c = t.Position();
    float dx = world.x - c.x, dy = world.y - c.y;
    if (float rot = t.Rotation(); rot != 0.0f) {
        // The world turns opposite to the camera: at 90 degrees, a point one unit above it lands
        // one unit to the right.
        float r = -rot * static_cast<float>(std::numbers::pi / 180.0);
        float cs = std::cos(r), sn = std::sin(r);
        float x = dx * cs - dy * sn;
        dy = dx * sn + dy * cs;
        dx = x;
    }
    float ppu = PixelsPerUnit();
    return {dx * ppu + Display::kDesignWidth * 0.5f, dy * ppu + Display::kDesignHeight * 0.5f};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    const Transform& t = GetTransform();
    float ppu = PixelsPerUnit();
    float dx = (screen.x - Display::kDesignWidth * 0.5f) / ppu;
    float dy = (screen.y - Display::kDesignHeight * 0.5f) / ppu;
    if (float rot = t.Rotation(); rot != 0.0f) {
        float r = rot * static_cast<float>(std::numbers::pi / 180.0);
        float cs = std::cos(r), sn = std::sin(r);
        float x = dx * cs - dy * sn;
        dy = dx * sn + dy * cs;
        dx = x;
    }
    Vector3 c = t.Position();
    // Depth is lost on screen, so z comes back as 0.
    return {c.x + dx, c.y + dy, 0.0f};
}

bool Camera::IsOnScreen(Vector3 world, float margin) const {
    const Vector2 p = WorldToScreenPoint(world);
    // Tests the point alone, edges included; a large object needs a margin.
    return p.x >= -margin && p.x <= Display::kDesignWidth + margin && p.y >= -margin &&
           p.y <= Display::kDesignHeight + margin;
}

Camera* Camera::Main() {
    Media* m = Media::TryCurrent();
    if (!m) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : m->cameras.Items()) {
        if (c->GameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

} // namespace Engine
