#include "engine/render/Sprite.h"

#include <stdexcept>

namespace Engine {

Sprite::Sprite(std::string n, SurfacePtr s, float px, float py)
    : name(std::move(n)), surface(std::move(s)), pivotX(px), pivotY(py) {
    if (!surface) throw std::invalid_argument("sprite " + name + " has no pixels");
}

SDL_Texture* Sprite::Texture(SDL_Renderer* renderer) const {
    if (!texture || textureOwner != renderer) {
        texture.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
        if (!texture)
            throw std::runtime_error(std::string("SDL_CreateTextureFromSurface: ") + SDL_GetError());
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        textureOwner = renderer;
    }
    return texture.get();
}

} // namespace Engine
