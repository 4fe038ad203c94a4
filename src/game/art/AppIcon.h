#pragma once

#include "engine/render/SdlPtr.h"

#include <filesystem>

namespace ProjectApp {

// The game's desktop icon: a ball rolling at a skittle on a sky tile, drawn with the art kit at
// any size (drawn at each size rather than scaled, so the small ones stay crisp).
class AppIcon {
public:
    static Engine::SurfacePtr Render(int size);
    // Writes DIR/NxN/apps/NAME.png for every icon-theme size; throws std::runtime_error when a
    // file cannot be written.
    static void WriteThemeSizes(const std::filesystem::path& dir, const std::string& name);
};

} // namespace ProjectApp
