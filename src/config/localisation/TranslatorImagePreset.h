#pragma once
// Picture sets that differ between the Chinese and the other languages; authored with the scene.
#include "engine/render/Sprite.h"

#include <string>

namespace ProjectApp {

struct SpriteVariations {
    Engine::SpritePtr En;
    Engine::SpritePtr Ch;
};

struct TranslatorImagePreset {
    std::string Key;
    SpriteVariations On;  // normal pictures
    SpriteVariations Off; // disabled and pressed pictures
};

} // namespace ProjectApp
