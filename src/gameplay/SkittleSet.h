#pragma once
// A set of up to ten skittles at fixed points, alive from its creation until it is put on the
// lane floor; a lane's sets are put away there and built again from the same object.
#include <vector>

#include "engine/Component.h"
#include "engine/Template.h"
#include "gameplay/GameplayStructs.h"

namespace Engine {
class Transform;
}

namespace ProjectApp {

class Skittle;

class SkittleSet : public Engine::Component {
public:
    // The pooled skittles' scale under their points (the points carry the inverse).
    static constexpr float SkittleScale = 12.19775f;

    std::vector<Storage::PhysicsLayerPreset> Layers;
    std::vector<Engine::Transform*> SkittlesPoints;
    std::vector<float> BottomLines;
    std::vector<Skittle*> AllSkittles;
    // Launch puts the set away (inactive) for its lane to take again instead of destroying it.
    bool reusable = false;

    // `count` pooled skittles of a kind; ForceLayer ≥ 0 also sets their sorting layer.
    void Init(int kind, int count, int ForceLayer);
    // `count` skittles made from a template.
    void Init(const Engine::Template& skittle, int count, int ForceLayer);
    void Launch(Engine::Transform& parent);

private:
    void Place(Skittle& skittle, int index, int ForceLayer);
};

} // namespace ProjectApp
