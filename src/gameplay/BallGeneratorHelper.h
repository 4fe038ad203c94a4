#pragma once
// Receives the ball generator's animation events: the ball is ready, the skittles go down.
#include <string>

#include "engine/Component.h"

namespace ProjectApp {

class Level;

class BallGeneratorHelper : public Engine::Component {
public:
    Level* myLevel = nullptr;

    void Start() override;
    void OnAnimationEvent(const std::string& name) override;
    void LaunchBall();
    void ExtractSkittles();
};

} // namespace ProjectApp
