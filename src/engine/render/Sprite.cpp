/*
 * Ties a required pixel surface to a texture fetched per renderer at draw time.
 */
#include "engine/render/Sprite.h"

#include <stdexcept>

namespace Engine {

Sprite::Sprite(std::string n, SurfacePtr s, float px, float py)
    : name(std::move(n)), surface(std::move(s)), pivotX(px), pivotY(py) {
    // Tests the member, as the parameter is already moved from; Width and Height dereference it
    // unchecked.
    if (!surface) throw std::invalid_argument("sprite " + name + " has no pixels");
}

SDL_Texture* Sprite::Texture(SDL_Renderer* renderer) const {
    return texture.For(renderer, surface.get());
}

} // namespace Engine
