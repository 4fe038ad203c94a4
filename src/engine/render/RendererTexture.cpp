/*
 * Caches one texture per object, keyed by display id rather than renderer address, since an
 * address can be reused after a display dies while ids keep counting up.
 */
#include "engine/render/RendererTexture.h"

#include "engine/render/Display.h"

#include <stdexcept>
#include <string>

namespace Engine {

SDL_Texture* RendererTexture::For(SDL_Renderer* renderer, SDL_Surface* surface) {
    const std::uint64_t id = Display::IdOf(renderer);
    // The surface is not compared: after changing it, call Drop to get a new texture.
    if (texture && id == displayId) return texture;
    Drop();
    texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture) throw std::runtime_error(std::string("SDL_CreateTextureFromSurface: ") + SDL_GetError());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    displayId = id;
    return texture;
}

void RendererTexture::Drop() {
    if (texture && Display::IsAlive(displayId)) SDL_DestroyTexture(texture);
    texture = nullptr;
    displayId = 0;
}

} // namespace Engine
