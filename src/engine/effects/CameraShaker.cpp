/*
 * Displaces a transform by the mixer's summed offset, always measured from a stored rest pose so
 * that offsets cannot pile up from frame to frame.
 */
#include "engine/effects/CameraShaker.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace Engine {

void CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut) {
    // Only the first of several overlapping shakes stores the pose; a later one would capture an
    // already displaced camera.
    if (!shaking) {
        restPosition = GetTransform().LocalPosition();
        restRotation = GetTransform().LocalRotation();
        shaking = true;
    }
    mixer.Add(magnitude, roughness, fadeIn, fadeOut);
}

void CameraShaker::Settle() {
    GetTransform().SetLocalPosition(restPosition);
    GetTransform().SetLocalRotation(restRotation);
    shaking = false;
}

void CameraShaker::LateUpdate() {
    if (!shaking) return;
    // Copied every frame, so changed influences take effect mid-shake.
    mixer.positionInfluence = positionInfluence;
    mixer.rotationInfluence = rotationInfluence;
    ShakeOffset o = mixer.Update(Time::Get().deltaTime);
    if (mixer.Active() == 0) {
        Settle();
        return;
    }
    GetTransform().SetLocalPosition({restPosition.x + o.x, restPosition.y + o.y, restPosition.z});
    GetTransform().SetLocalRotation(restRotation + o.rotation);
}

void CameraShaker::OnDisable() {
    if (!shaking) return;
    mixer.Clear();
    Settle();
}

} // namespace Engine
