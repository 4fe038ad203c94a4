#pragma once

#include <SDL2/SDL.h>

#include <memory>

namespace Engine {

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// Every surface the engine makes is 32-bit RGBA in this byte order, so pixels can be read and
// compared without conversion.
constexpr Uint32 kSurfaceFormat = SDL_PIXELFORMAT_ARGB8888;

SurfacePtr MakeSurface(int width, int height);

} // namespace Engine
