#pragma once

#include "engine/render/DrawList.h"

namespace Engine {

class Camera;
class Media;

// The world as one camera sees it: sprites (culled, masked, on whole pixels when unturned) and
// particles outside the UI, sorted by sorting layer and order.
class WorldDrawing {
public:
    void Collect(Media& media, const Camera& camera);
    void Clear() { draws.Clear(); }
    const DrawList& Draws() const { return draws; }

private:
    DrawList draws;
};

} // namespace Engine
