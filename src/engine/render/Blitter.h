#pragma once

#include "engine/art/Color.h"

#include <SDL2/SDL.h>

namespace Engine {

// The off-screen frame's hot path: straight-alpha ARGB8888 pictures composited source-over onto
// an opaque RGB888 target, with SDL's colour and alpha modulation, at whole pixels and unscaled.
// SDL's own per-pixel-alpha blit for these formats is the generic one, several times slower.
void BlendSurface(SDL_Surface* target, const SDL_Rect* clip, SDL_Surface* source, const SDL_Rect& sourceRect,
                  int x, int y, const Color& tint);
void FillSurface(SDL_Surface* target, const Color& color);

} // namespace Engine
