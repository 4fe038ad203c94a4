/*
 * Steps a particle simulation with the frame time and turns its particles into textured quads.
 * Enabling registers the effect with the media layer. Collect serves effects in the world and Draw
 * those on an object with a UIRect; both pass AddParticles a function that maps a simulation
 * position to the screen, whose y axis points down.
 */
#include "engine/effects/ParticleEffect.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/art/Canvas.h"
#include "engine/media/Media.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"

namespace Engine {

// Drawn once on first use and then shared by the effects that have no sprite of their own.
const SpritePtr& ParticleEffect::SoftDot() {
    static const SpritePtr dot = [] {
        Art::Canvas c(32, 32);
        c.FillCircle(16, 16, 15, Art::Paint::Radial({16, 16}, 15, Color(1, 1, 1, 1), Color(1, 1, 1, 0.2f)));
        return std::make_shared<const Sprite>("ParticleDot", c.ToSurface());
    }();
    return dot;
}

bool ParticleEffect::InUI() const {
    return GetComponent<UIRect>() != nullptr;
}

void ParticleEffect::OnEnable() {
    Media::Current().particles.Add(this);
    if (playOnEnable) sim.Play();
}

void ParticleEffect::OnDisable() {
    // The media layer may already be gone when an object is disabled, so its absence is accepted
    // here, unlike in OnEnable.
    if (Media* m = Media::TryCurrent()) m->particles.Remove(this);
}

void ParticleEffect::Update() {
    sim.Step(Time::Get().deltaTime);
}

// Size, tint and rotation are worked out here for both the world and the UI. The sort key and clip
// come in through `base` and stay the same for every quad.
template <class Place>
void ParticleEffect::AddParticles(DrawList& list, SDL_Renderer* renderer, float pixels, const DrawItem& base,
                                  float alpha, const Place& place) const {
    const Sprite& look = Look();
    // A sprite without width counts as square, which avoids a division by zero.
    const float aspect =
        look.Width() > 0 ? static_cast<float>(look.Height()) / static_cast<float>(look.Width()) : 1;
    DrawItem item = base;
    item.texture = look.Texture(renderer);
    for (const Particle& p : sim.Particles()) {
        const float size = sim.SizeOf(p) * pixels;
        // Turning over narrows only the width. With size 10, aspect 0.5 and a facing of 0.2 the
        // quad is 2 wide and 5 high.
        const float w = size * ParticleSim::FacingOf(p), h = size * aspect;
        if (size <= 0.5f) continue;
        const SDL_FPoint c = place(p);
        item.dest = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
        item.pivot = {w * 0.5f, h * 0.5f};
        item.angle = -p.rotation; // counter-clockwise in the scene, clockwise on SDL's y-down screen
        item.tint = sim.ColorOf(p);
        item.tint.a *= alpha;
        list.Add(item);
    }
}

void ParticleEffect::Collect(DrawList& list, const Camera& cam, SDL_Renderer* renderer) const {
    // Effects in the UI are left to Draw; collecting them here too would show them twice.
    if (sim.Particles().empty() || InUI()) return;
    const Transform& t = GetTransform();
    const Vector3 origin = t.Position();
    const Vector2 scale = t.LossyScale();
    DrawItem base;
    base.layer = SortingLayers::IndexOf(sortingLayer);
    base.order = sortingOrder;
    const float screenH = static_cast<float>(Display::kDesignHeight);
    // Positions scale per axis, but quad size follows the x scale alone. The object's own rotation
    // is not applied.
    AddParticles(list, renderer, cam.PixelsPerUnit() * scale.x, base, 1.0f, [&](const Particle& p) {
        Vector2 c = cam.WorldToScreenPoint({origin.x + p.x * scale.x, origin.y + p.y * scale.y, 0});
        return SDL_FPoint{c.x, screenH - c.y};
    });
}

void ParticleEffect::Draw(UIDrawContext& ctx) const {
    if (sim.Particles().empty()) return;
    const UIRect* rect = GetComponent<UIRect>();
    if (!rect) return;
    const Vector2 origin = rect->ScreenPosition();
    const Vector2 scale = rect->Scale();
    DrawItem base;
    base.clip = ctx.clip;
    const float screenH = static_cast<float>(Display::kDesignHeight);
    // UI simulation units are design pixels already, so the rectangle's scale is the whole
    // conversion. The context's alpha fades the particles with their surroundings.
    AddParticles(*ctx.list, ctx.renderer, scale.x, base, ctx.alpha, [&](const Particle& p) {
        return SDL_FPoint{origin.x + p.x * scale.x, screenH - (origin.y + p.y * scale.y)};
    });
}

} // namespace Engine
