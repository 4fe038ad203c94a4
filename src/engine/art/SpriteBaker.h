#pragma once

#include "engine/art/Canvas.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <string>

namespace Engine::Art {

// Draws a sprite once with the art kit; the game's pictures are all made this way at start-up.
SpritePtr BakeSprite(std::string name, int width, int height, const std::function<void(Canvas&)>& draw,
                     float pivotX = 0.5f, float pivotY = 0.5f);

// Common shapes: a filled rounded rectangle with an optional outline, and a shaded disc.
SpritePtr RoundedBox(std::string name, int width, int height, float radius, const Color& fill,
                     const Color& outline = Color::Clear(), float outlineWidth = 0);
SpritePtr Ball(std::string name, int diameter, const Color& light, const Color& dark);

} // namespace Engine::Art
