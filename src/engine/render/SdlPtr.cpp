/*
 * Creates surfaces in the engine's pixel format with alpha blending on, owned by the returned
 * pointer; failure throws with SDL's reason.
 */
#include "engine/render/SdlPtr.h"

#include <stdexcept>
#include <string>

namespace Engine {

SurfacePtr MakeSurface(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kSurfaceFormat);
    if (!s) throw std::runtime_error(std::string("SDL_CreateRGBSurfaceWithFormat: ") + SDL_GetError());
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    return SurfacePtr(s);
}

} // namespace Engine
