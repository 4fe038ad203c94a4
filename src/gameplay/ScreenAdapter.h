#pragma once
// Layout values for one special screen (a notched phone or a tablet), applied to its object only
// when the game runs on that screen.
#include "engine/Component.h"
#include "engine/Vector.h"

namespace ProjectApp {

enum class AdaptationDevice { iPhoneX = 0, iPad = 1 };
enum class AdaptationType { Transform = 0, Rect = 1, Camera = 2, Anchored = 3 };

class ScreenAdapter : public Engine::Component {
public:
    bool UseNoAdsSettings = false;
    float NoAdsHeight = 0.0f;
    AdaptationDevice MyDevice = AdaptationDevice::iPhoneX;
    AdaptationType MyType = AdaptationType::Transform;
    // Transform: local position, rotation and scale.
    Engine::Vector3 LocalPosition;
    float LocalRotation = 0.0f;
    Engine::Vector2 LocalScale{1, 1};
    // Rect: size; Anchored: anchored position (the UI object's local position).
    Engine::Vector2 RectSize{100, 100};
    Engine::Vector2 AnchoredPosition;
    // Camera: orthographic size.
    float CameraSize = 9.6f;

    void Awake() override;
    void OnDestroy() override;
    bool DeviceMatches() const;
    void Adapt();
};

} // namespace ProjectApp
