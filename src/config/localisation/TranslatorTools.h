#pragma once
// Code-side translation: texts by key onto labels, and the pictures of a picture set for the
// current language (the Chinese pictures only for "zh") onto buttons and images.
#include "engine/render/Sprite.h"

#include <cstdint>
#include <string>

namespace Engine {
class Button;
class Image;
class Label;
} // namespace Engine

namespace ProjectApp {

class TranslatorTools {
public:
    // The text in the chosen language, or the key itself when the language lacks it. Raises
    // InvalidOperationException while no language is chosen.
    static std::string GetTranslate(const std::string& Key);
    static Engine::Label& Translate(Engine::Label& label, const std::string& Key);
    // The form of Key that `count` takes in the chosen language ("active_days@one" for 1 in
    // English), or Key's own text when the language has no such form.
    static std::string GetTranslate(const std::string& Key, std::int64_t count);
    // `text` with every {0} replaced by `value` (a text without one is left as it is).
    static std::string Fill(std::string text, const std::string& value);

    // The pictures of set Key for the current language: `on` for the image and highlighted
    // picture, `off` for the disabled and pressed ones. An unknown set raises KeyNotFoundException.
    struct Pictures {
        Engine::SpritePtr on;
        Engine::SpritePtr off;
    };
    static Pictures GetPictures(const std::string& Key);

    // The button's image and normal look take `on`; its pressed and disabled looks take `off`.
    static Engine::Button& Translate(Engine::Button& button, const std::string& Key);
    // The image takes `on`.
    static Engine::Image& Translate(Engine::Image& image, const std::string& Key);
};

} // namespace ProjectApp
