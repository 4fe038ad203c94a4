#pragma once
// Code-side translation: texts by key, and the picture of a picture set for the current language
// (the Chinese pictures only for "zh").
#include "numbers/ITextTarget.h"

#include <string>

namespace ProjectApp {

class TranslatorTools {
public:
    // The text in the chosen language, or the key itself when the language lacks it. Raises
    // InvalidOperationException while no language is chosen.
    static std::string GetTranslate(const std::string& Key);
    static Tolvix::ITextTarget& Translate(Tolvix::ITextTarget& label, const std::string& Key);

    // The pictures of set Key for the current language: `on` for the image and highlighted
    // picture, `off` for the disabled and pressed ones. An unknown set raises KeyNotFoundException.
    struct Pictures {
        std::string on;
        std::string off;
    };
    static Pictures GetPictures(const std::string& Key);
};

} // namespace ProjectApp
