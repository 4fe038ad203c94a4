#include "engine/effects/ParticleEffect.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/art/Canvas.h"
#include "engine/media/Media.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"

namespace Engine {

const SpritePtr& ParticleEffect::SoftDot() {
    static const SpritePtr dot = [] {
        Art::Canvas c(32, 32);
        c.FillCircle(16, 16, 15, Art::Paint::Radial({16, 16}, 15, Color(1, 1, 1, 1), Color(1, 1, 1, 0.2f)));
        return std::make_shared<const Sprite>("ParticleDot", c.ToSurface());
    }();
    return dot;
}

void ParticleEffect::OnEnable() {
    Media::Current().particles.Add(this);
    if (playOnEnable) sim.Play();
}

void ParticleEffect::OnDisable() {
    if (Media* m = Media::TryCurrent()) m->particles.Remove(this);
}

void ParticleEffect::Update() {
    sim.Step(Time::Get().deltaTime);
}

void ParticleEffect::Collect(DrawList& list, const Camera& cam, SDL_Renderer* renderer) const {
    if (sim.Particles().empty()) return;
    const Sprite& sp = sprite ? *sprite : *SoftDot();
    SDL_Texture* tex = sp.Texture(renderer);
    const Transform& t = GetTransform();
    Vector3 origin = t.Position();
    Vector2 scale = t.LossyScale();
    const float ppu = cam.PixelsPerUnit();
    const int layer = SortingLayers::IndexOf(sortingLayer);
    for (const Particle& p : sim.Particles()) {
        float size = sim.SizeOf(p) * ppu * scale.x;
        if (size <= 0.5f) continue;
        Vector2 c = cam.WorldToScreenPoint({origin.x + p.x * scale.x, origin.y + p.y * scale.y, 0});
        DrawItem item;
        item.texture = tex;
        item.dest = {c.x - size * 0.5f, static_cast<float>(Display::kDesignHeight) - c.y - size * 0.5f, size,
                     size};
        item.tint = sim.ColorOf(p);
        item.layer = layer;
        item.order = sortingOrder;
        list.Add(std::move(item));
    }
}

} // namespace Engine
