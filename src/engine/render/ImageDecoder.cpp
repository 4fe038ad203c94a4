/*
 * Decodes picture bytes, converts them to the engine's surface format and hands the result to a
 * new shared sprite, throwing if the input is empty or either step fails.
 */
#include "engine/render/ImageDecoder.h"

#include <SDL2/SDL_image.h>

#include <stdexcept>

namespace Engine {

SpritePtr SpriteFromImageBytes(std::string name, const std::vector<std::uint8_t>& bytes, float pivotX, float pivotY) {
    if (bytes.empty()) throw std::runtime_error("picture " + name + " is empty");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes the loader close rw, on failure too.
    SurfacePtr decoded(IMG_Load_RW(rw, 1));
    if (!decoded) throw std::runtime_error("picture " + name + " cannot be decoded: " + IMG_GetError());
    SurfacePtr converted(SDL_ConvertSurfaceFormat(decoded.get(), kSurfaceFormat, 0));
    if (!converted) throw std::runtime_error("picture " + name + " cannot be converted: " + SDL_GetError());
    SDL_SetSurfaceBlendMode(converted.get(), SDL_BLENDMODE_BLEND);
    return std::make_shared<const Sprite>(std::move(name), std::move(converted), pivotX, pivotY);
}

} // namespace Engine
