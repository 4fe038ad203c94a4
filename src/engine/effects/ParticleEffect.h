#pragma once

#include "engine/Component.h"
#include "engine/effects/ParticleSim.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

#include <string>

namespace Engine {

class Camera;

// A particle system drawn in the world around its object, on a sorting layer like sprites.
class ParticleEffect : public Component {
public:
    explicit ParticleEffect(ParticleSettings settings = {}) : sim(std::move(settings)) {}

    bool playOnEnable = true;
    SpritePtr sprite; // defaults to a soft round dot
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    ParticleSettings& Settings() { return sim.Settings(); }
    const ParticleSim& Simulation() const { return sim; }
    void Play() { sim.Play(); }
    void Stop(bool clear = false) { sim.Stop(clear); }
    bool IsPlaying() const { return sim.IsEmitting(); }
    bool IsAlive() const { return sim.IsAlive(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Collect(DrawList& list, const Camera& camera, SDL_Renderer* renderer) const;
    static const SpritePtr& SoftDot();

private:
    ParticleSim sim;
};

} // namespace Engine
