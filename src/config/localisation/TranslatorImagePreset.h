#pragma once
// Picture sets that differ between the Chinese and the other languages. Pictures are named by
// their packaged resource path; the UI controls load them.
#include <string>

namespace ProjectApp {

struct SpriteVariations {
    std::string En;
    std::string Ch;
};

struct TranslatorImagePreset {
    std::string Key;
    SpriteVariations On;  // normal pictures
    SpriteVariations Off; // disabled and pressed pictures
};

} // namespace ProjectApp
