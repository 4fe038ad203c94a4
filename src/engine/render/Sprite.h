#pragma once

#include "engine/render/RendererTexture.h"
#include "engine/render/SdlPtr.h"

#include <memory>
#include <string>

namespace Engine {

// A baked picture with its pivot; textures are made lazily for whichever renderer draws it.
class Sprite {
public:
    static constexpr float kPixelsPerUnit = 100.0f;

    Sprite(std::string name, SurfacePtr surface, float pivotX = 0.5f, float pivotY = 0.5f);

    const std::string& Name() const { return name; }
    int Width() const { return surface->w; }
    int Height() const { return surface->h; }
    float PivotX() const { return pivotX; }
    float PivotY() const { return pivotY; } // 0 = bottom, 1 = top
    SDL_Surface* Surface() const { return surface.get(); }
    SDL_Texture* Texture(SDL_Renderer* renderer) const;

private:
    std::string name;
    SurfacePtr surface;
    float pivotX, pivotY;
    mutable RendererTexture texture;
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace Engine
