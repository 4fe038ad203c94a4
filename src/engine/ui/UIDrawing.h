#pragma once

#include "engine/render/DrawList.h"

#include <vector>

namespace Engine {

class Graphic;
class Media;
class UICanvas;

// The screen-space UI over the world: canvases by sortingOrder, each tree in child order (so the
// last sibling is on top), faded by group faders and clipped by scroll views. An object's particle
// effect draws over its own graphics, under its children.
class UIDrawing {
public:
    void Collect(Media& media);
    void Clear() { draws.Clear(); }
    const DrawList& Draws() const { return draws; }

private:
    DrawList draws;
    // Kept between frames, so a frame's walk allocates nothing.
    std::vector<UICanvas*> canvases;
    std::vector<Graphic*> graphics;
};

} // namespace Engine
