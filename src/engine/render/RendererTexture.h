#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

namespace Engine {

// A texture made from a surface for one renderer. SDL frees a renderer's textures with the
// renderer, so a texture outliving its display is let go of, never destroyed twice; drawing
// with another display makes a fresh one.
class RendererTexture {
public:
    RendererTexture() = default;
    ~RendererTexture() { Drop(); }
    RendererTexture(const RendererTexture&) = delete;
    RendererTexture& operator=(const RendererTexture&) = delete;

    SDL_Texture* For(SDL_Renderer* renderer, SDL_Surface* surface);
    void Drop();

private:
    SDL_Texture* texture = nullptr;
    std::uint64_t displayId = 0;
};

} // namespace Engine
