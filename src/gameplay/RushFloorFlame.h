#pragma once
// The floor flame shown during rush mode; it goes at the first physics step after the rush.
#include "engine/Component.h"

namespace ProjectApp {

class RushFloorFlame : public Engine::Component {
public:
    void FixedUpdate() override;
};

} // namespace ProjectApp
