/*
 * Turns a sprite, or a shared white square when there is none, into at most one DrawItem per draw.
 * Draw takes the laid-out rectangle, multiplies the colour's alpha by the inherited one and picks
 * a shape: the whole rectangle, a horizontally cut strip, or a fan of triangles for a radial fill.
 * The first two set a destination rectangle, while the fan fills in vertices instead.
 */
#include "engine/ui/Image.h"

#include "engine/art/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

const SpritePtr& Image::WhiteSprite() {
    static const SpritePtr white = [] {
        Art::Canvas c(4, 4);
        c.Clear(Color::White());
        return std::make_shared<const Sprite>("White", c.ToSurface());
    }();
    return white;
}

void Image::SetNativeSize() {
    if (sprite) Rect().size = {static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height())};
}

void Image::Draw(UIDrawContext& ctx) {
    const SpritePtr& s = sprite ? sprite : WhiteSprite();
    ScreenRect r = Rect().Rect();
    float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    // An empty filled image adds nothing to the list; a Simple one ignores fillAmount.
    if (type == Type::Filled && fill <= 0.0f) return;
    DrawItem item;
    item.texture = s->Texture(ctx.renderer);
    item.tint = color.WithAlpha(color.a * ctx.alpha);
    item.clip = ctx.clip;
    if (type == Type::Simple || fill >= 1.0f) {
        item.dest = UIDrawContext::ToSdl(r);
    } else if (fillMethod == FillMethod::Horizontal) {
        // Cut both the picture and the rectangle, so the visible part keeps its scale.
        int srcW = std::max(1, static_cast<int>(std::lround(s->Width() * fill)));
        bool fromRight = fillOrigin == 1;
        // A 100-pixel sprite at fill 0.25 from the right gives srcW 25 and starts at column 75.
        item.source = SDL_Rect{fromRight ? s->Width() - srcW : 0, 0, srcW, s->Height()};
        ScreenRect part = r;
        part.width = r.width * fill;
        if (fromRight) part.x = r.x + r.width - part.width;
        item.dest = UIDrawContext::ToSdl(part);
    } else {
        // Triangle fan from the centre, sweeping from the origin side.
        SDL_FRect d = UIDrawContext::ToSdl(r);
        float cx = d.x + d.w * 0.5f, cy = d.y + d.h * 0.5f;
        constexpr float pi = static_cast<float>(std::numbers::pi);
        // Screen angles (y down): bottom = +90°, right = 0°, top = -90°, left = 180°.
        const float startAngles[4] = {pi / 2, 0, -pi / 2, pi};
        float start = startAngles[std::clamp(fillOrigin, 0, 3)];
        // With y down, a growing angle turns clockwise as seen.
        float dir = fillClockwise ? 1.0f : -1.0f;
        // Slices grow with the swept angle: a quarter fill takes 16, a tiny one still 2.
        const int steps = std::max(2, static_cast<int>(std::ceil(64 * fill)));
        SDL_Color vc{item.tint.R8(), item.tint.G8(), item.tint.B8(), item.tint.A8()};
        auto edgePoint = [&](float a) {
            float ux = std::cos(a), uy = std::sin(a);
            // Scale the unit direction out to the rectangle's border.
            float kx = std::abs(ux) > 1e-6f ? (d.w * 0.5f) / std::abs(ux) : 1e9f;
            // A direction almost parallel to an axis never meets that pair of sides, so a huge
            // factor stands in for the division and the other axis wins the minimum below.
            float ky = std::abs(uy) > 1e-6f ? (d.h * 0.5f) / std::abs(uy) : 1e9f;
            float k = std::min(kx, ky);
            float px = cx + ux * k, py = cy + uy * k;
            // Texture coordinates follow the position in the rectangle, so the picture stays still
            // while the sweep uncovers it.
            return SDL_Vertex{{px, py}, vc, {(px - d.x) / d.w, (py - d.y) / d.h}};
        };
        SDL_Vertex centre{{cx, cy}, vc, {0.5f, 0.5f}};
        SDL_Vertex prev = edgePoint(start);
        for (int i = 1; i <= steps; ++i) {
            float a = start + dir * 2 * pi * fill * static_cast<float>(i) / static_cast<float>(steps);
            SDL_Vertex next = edgePoint(a);
            item.vertices.push_back(centre);
            item.vertices.push_back(prev);
            item.vertices.push_back(next);
            prev = next;
        }
        // Cleared after vc was taken from it.
        item.tint = Color::White(); // the vertices carry the colour
    }
    ctx.list->Add(std::move(item));
}

} // namespace Engine
