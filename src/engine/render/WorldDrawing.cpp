/*
 * Turns the enabled sprites and particle effects into one sorted draw list for a camera. Collect
 * starts from an empty list, then takes each sprite from world units to y-down screen pixels,
 * culls it, works out flip, pivot and angle, and adds it once, or once per covering mask.
 * Particles join the same list before the final sort.
 */
#include "engine/render/WorldDrawing.h"

#include "engine/SceneObject.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/media/Media.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void WorldDrawing::Collect(Media& media, const Camera& cam) {
    draws.Clear();
    const float ppu = cam.PixelsPerUnit();
    const float screenH = static_cast<float>(Display::kDesignHeight);
    const float camRot = cam.GetTransform().Rotation();
    SDL_Renderer* r = media.GetDisplay()->Renderer();

    // Clip rectangle of a mask in screen pixels. It stays upright whatever the mask's rotation, as
    // an SDL_Rect cannot turn.
    auto maskClip = [&](const SpriteMask& m) {
        const Transform& t = m.GetTransform();
        Vector2 s = t.LossyScale();
        float w = (m.sprite ? m.sprite->Width() / Sprite::kPixelsPerUnit : m.width) * std::abs(s.x);
        float h = (m.sprite ? m.sprite->Height() / Sprite::kPixelsPerUnit : m.height) * std::abs(s.y);
        Vector2 c = cam.WorldToScreenPoint(t.Position());
        float px = w * ppu, py = h * ppu;
        // Screen points count y from the bottom, SDL from the top: with a screen height of 1000,
        // c.y = 300 and py = 100, the top edge is 1000 - 300 - 50 = 650.
        float top = screenH - c.y - py * 0.5f;
        return SDL_Rect{static_cast<int>(std::lround(c.x - px * 0.5f)), static_cast<int>(std::lround(top)),
                        static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
    };

    for (SpriteRenderer* sr : media.sprites.Items()) {
        if (!sr->sprite || sr->color.a <= 0.0f) continue;
        const Sprite& sp = *sr->sprite;
        const Transform& t = sr->GetTransform();
        Vector2 scale = t.LossyScale();
        // Picture pixels to world units to screen pixels: 200 pixels at scale 1 are 2 units, so
        // 100 screen pixels when ppu is 50.
        float w = static_cast<float>(sp.Width()) * std::abs(scale.x) * ppu / Sprite::kPixelsPerUnit;
        float h = static_cast<float>(sp.Height()) * std::abs(scale.y) * ppu / Sprite::kPixelsPerUnit;
        Vector2 c = cam.WorldToScreenPoint(t.Position());
        float cy = screenH - c.y;
        // Cull what cannot reach the screen whatever its rotation.
        float reach = w + h;
        // With the pivot inside the picture, no corner is farther from it than the diagonal, which
        // never exceeds w + h.
        if (c.x + reach < 0 || c.x - reach > Display::kDesignWidth || cy + reach < 0 || cy - reach > screenH)
            continue;
        // A negative scale mirrors too, so a flip flag on an already mirrored sprite cancels out.
        bool fx = sr->flipX != (scale.x < 0), fy = sr->flipY != (scale.y < 0);
        DrawItem item;
        item.texture = sp.Texture(r);
        item.surface = sp.Surface();
        float pivX = fx ? 1.0f - sp.PivotX() : sp.PivotX();
        // For PivotY 0.25 and h = 80 the pivot lies 60 pixels below the top, or 20 when flipped,
        // so the mirrored picture still hangs on the same point.
        float pivY = fy ? sp.PivotY() : 1.0f - sp.PivotY(); // from the top, y down
        item.dest = {c.x - pivX * w, cy - pivY * h, w, h};
        item.pivot = {pivX * w, pivY * h};
        // SDL turns clockwise for positive angles, hence the minus; only the turn relative to the
        // camera counts.
        item.angle = -(t.Rotation() - camRot);
        item.flip =
            static_cast<SDL_RendererFlip>((fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0));
        item.tint = sr->color;
        item.layer = sr->SortingLayerIndex();
        item.order = sr->sortingOrder;
        // A hair of rotation (a body at rest) is not worth the rotating blit and its seams.
        if (std::abs(item.angle) < 0.25f) item.angle = 0.0f;
        if (item.angle == 0.0f) {
            // Whole pixels keep unscaled sprites on SDL's plain blit path (a size off by a
            // rounding error would take the scaling one, several times slower) and edges crisp.
            item.dest.x = std::round(item.dest.x);
            item.dest.y = std::round(item.dest.y);
            // A sprite shrunk below half a pixel would round to nothing, so one pixel is the
            // floor.
            item.dest.w = std::max(1.0f, std::round(item.dest.w));
            item.dest.h = std::max(1.0f, std::round(item.dest.h));
        }
        if (sr->maskInteraction == MaskInteraction::VisibleInsideMask) {
            for (SpriteMask* m : media.masks.Items()) {
                if (!m->Covers(item.layer)) continue;
                // Copied because each further mask over the layer needs the unclipped item again.
                DrawItem clipped = item;
                clipped.clip = maskClip(*m);
                draws.Add(std::move(clipped));
            }
            continue; // with no mask over its layer it stays hidden
        }
        draws.Add(std::move(item));
    }
    for (ParticleEffect* p : media.particles.Items())
        p->Collect(draws, cam, r);
    draws.SortByLayer();
}

} // namespace Engine
