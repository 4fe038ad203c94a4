#pragma once

#include "engine/art/Color.h"
#include "engine/render/SdlPtr.h"

#include <optional>
#include <vector>

namespace Engine {

class ScaledPictures;

// One textured quad (or triangle list) in design pixels, y down.
struct DrawItem {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr; // the texture's pixels, for drawing straight into an off-screen frame
    std::optional<SDL_Rect> source; // whole texture when empty
    SDL_FRect dest{};
    float angle = 0;    // degrees clockwise on screen
    SDL_FPoint pivot{}; // rotation centre, relative to dest
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Color tint = Color::White();
    std::optional<SDL_Rect> clip;
    std::vector<SDL_Vertex> vertices; // when not empty, drawn as triangles instead of the quad
    // Sort key: world items by (layer, order); the sequence keeps equal keys in submission order.
    int layer = 0;
    int order = 0;
    std::uint64_t sequence = 0;
};

// Collects a frame's draws, sorts them and submits them to an SDL renderer.
class DrawList {
public:
    void Add(DrawItem item);
    void Clear() { items.clear(); }
    size_t Size() const { return items.size(); }
    void SortByLayer();
    // With a direct target (the off-screen frame behind the renderer), unrotated copies at whole
    // pixels are composited straight into it, scaled ones through `scaled` when they lie whole
    // on screen; the rest goes through the renderer, in order.
    void Submit(SDL_Renderer* renderer, SDL_Surface* directTarget = nullptr,
                ScaledPictures* scaled = nullptr) const;
    const std::vector<DrawItem>& Items() const { return items; }

private:
    std::vector<DrawItem> items;
    std::uint64_t nextSequence = 0;
};

} // namespace Engine
