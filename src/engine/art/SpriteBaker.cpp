/*
 * Makes sprites by running a drawing function on a fresh canvas and handing the resulting surface
 * to an immutable sprite. The ready-made shapes supply their own drawing functions to BakeSprite.
 */
#include "engine/art/SpriteBaker.h"

namespace Engine::Art {

SpritePtr BakeSprite(std::string name, int width, int height, const std::function<void(Canvas&)>& draw,
                     float pivotX, float pivotY) {
    Canvas c(width, height);
    draw(c);
    return std::make_shared<const Sprite>(std::move(name), c.ToSurface(), pivotX, pivotY);
}

SpritePtr RoundedBox(std::string name, int width, int height, float radius, const Color& fill,
                     const Color& outline, float outlineWidth) {
    return BakeSprite(std::move(name), width, height, [&](Canvas& c) {
        // A stroke is centred on its path, so half its width falls outside; the inset keeps it on
        // the canvas.
        float inset = outlineWidth * 0.5f;
        Path shape = Path::RoundedRect(inset, inset, static_cast<float>(width) - 2 * inset,
                                       static_cast<float>(height) - 2 * inset, radius);
        c.Fill(shape, fill);
        if (outlineWidth > 0 && outline.a > 0) c.Stroke(shape, outlineWidth, outline);
    });
}

SpritePtr Ball(std::string name, int diameter, const Color& light, const Color& dark) {
    return BakeSprite(std::move(name), diameter, diameter, [&](Canvas& c) {
        float r = static_cast<float>(diameter) * 0.5f;
        // Light from the upper left.
        c.FillCircle(r, r, r - 0.5f, Paint::Radial({r * 0.7f, r * 0.7f}, r * 1.3f, light, dark));
    });
}

} // namespace Engine::Art
