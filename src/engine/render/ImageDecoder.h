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

// A packaged picture under Resources by path without extension (.png, .jpg); nullptr when there
// is none. Throws like SpriteFromImageBytes when the file is no picture.
SpritePtr LoadSprite(const std::string& path);

} // namespace Engine
