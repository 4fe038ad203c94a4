#pragma once

#include "engine/render/SdlPtr.h"

#include <string>

namespace ProjectApp {

// A developer's look at the whole catalogue: a lane put together from its parts, then every
// sprite on a neutral cell with its name, family by family.
class ArtSheet {
public:
    static Engine::SurfacePtr Render();
    // Writes the sheet as a PNG; throws std::runtime_error when the file cannot be written.
    static void Write(const std::string& path);
};

} // namespace ProjectApp
