#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"
#include "engine/effects/ShakeMath.h"

namespace Engine {

// Shakes its object (a camera) around the place it had when the shaking began; several shakes
// at once add up, and when the last one ends the object is exactly back at rest.
class CameraShaker : public Component {
public:
    float positionInfluence = 0.15f; // world units per unit of magnitude
    float rotationInfluence = 1.0f;  // degrees per unit of magnitude

    void ShakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut);
    size_t ActiveShakes() const { return mixer.Active(); }
    bool Shaking() const { return shaking; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    ShakeMixer mixer;
    bool shaking = false;
    Vector3 restPosition;
    float restRotation = 0;
    void Settle();
};

} // namespace Engine
