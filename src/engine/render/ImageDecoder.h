#pragma once

#include "engine/render/Sprite.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// A sprite from encoded picture bytes (PNG, JPEG, ...), e.g. a downloaded picture or a packaged
// one read through Resources. Throws std::runtime_error when the bytes are no picture.
SpritePtr SpriteFromImageBytes(std::string name, const std::vector<std::uint8_t>& bytes, float pivotX = 0.5f,
                               float pivotY = 0.5f);

} // namespace Engine
