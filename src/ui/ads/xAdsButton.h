#pragma once
// A video button: pressable only while a rewarded video can be watched. It follows the shared
// state from its start, and drops its callbacks when it goes away.
#include "engine/Component.h"
#include "ui/ads/xAds.h"

namespace Engine {
class Button;
}

namespace ProjectApp {

class xAdsButton : public Engine::Component {
public:
    Engine::Button* myButton = nullptr; // defaults to the Button on this object

    void Start() override;
    void OnDestroy() override;

private:
    xAdsCallbacks::Token loaded = 0, opened = 0;
};

} // namespace ProjectApp
