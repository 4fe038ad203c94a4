#pragma once

#include "engine/Component.h"
#include "engine/effects/ParticleSim.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

#include <string>

namespace Engine {

class Camera;
struct UIDrawContext;

// A particle system. In the world it is drawn around its object on a sorting layer like sprites.
// On an object with a UIRect it belongs to the UI: the UI pass draws it in its canvas tree's order
// (after the object's own graphics, before its children), about the rectangle's pivot, in design
// pixels scaled with the rectangle, so it can stand between a window's shade and its panel.
class ParticleEffect : public Component {
public:
    explicit ParticleEffect(ParticleSettings settings = {}) : sim(std::move(settings)) {}

    bool playOnEnable = true;
    SpritePtr sprite; // defaults to a soft round dot; drawn with its own aspect, `size` wide
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    ParticleSettings& Settings() { return sim.Settings(); }
    const ParticleSim& Simulation() const { return sim; }
    void Play() { sim.Play(); }
    void Stop(bool clear = false) { sim.Stop(clear); }
    bool IsPlaying() const { return sim.IsEmitting(); }
    bool IsAlive() const { return sim.IsAlive(); }
    bool InUI() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Collect(DrawList& list, const Camera& camera, SDL_Renderer* renderer) const;
    void Draw(UIDrawContext& ctx) const;
    static const SpritePtr& SoftDot();

private:
    ParticleSim sim;

    const Sprite& Look() const { return sprite ? *sprite : *SoftDot(); }
    // One quad per particle: `place` gives its centre on screen (y down), `pixels` the screen
    // pixels of a simulation unit; `base` carries the sort key, clip and a fade.
    template <class Place>
    void AddParticles(DrawList& list, SDL_Renderer* renderer, float pixels, const DrawItem& base, float alpha,
                      const Place& place) const;
};

} // namespace Engine
