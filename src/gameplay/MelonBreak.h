#pragma once
// The melon's break: when the copy starts, a random part flies from every part point.
#include <vector>

#include "engine/Component.h"
#include "engine/Template.h"

namespace ProjectApp {

class MelonBreak : public Engine::Component {
public:
    static constexpr float Force = 5.0f, Radius = 10.0f;

    std::vector<Engine::Transform*> PartsPoints;
    std::vector<Engine::Template> Parts;

    void Start() override;
};

} // namespace ProjectApp
