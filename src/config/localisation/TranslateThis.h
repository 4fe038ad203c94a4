#pragma once
// Translates its own object when it starts, and again whenever the language changes: the label
// gets AdditionalText + translation of Key + LastText; a button or image gets the picture set Key
// for the current language.
#include "config/localisation/Translator.h"
#include "engine/Component.h"

#include <string>

namespace Engine {
class Label;
}

namespace ProjectApp {

enum class TranslateContent { Text = 0, Image = 1 };

class TranslateThis : public Engine::Component {
public:
    explicit TranslateThis(std::string key, TranslateContent type = TranslateContent::Text,
                           std::string additionalText = {}, std::string lastText = {})
        : Type(type), Key(std::move(key)), AdditionalText(std::move(additionalText)),
          LastText(std::move(lastText)) {}

    void Awake() override;
    void Start() override;

    // AdditionalText + translation of Key + LastText.
    std::string ComposedText() const;

    TranslateContent Type;
    std::string Key;
    std::string AdditionalText;
    std::string LastText;

private:
    void Apply();
    Engine::Label* myLabel = nullptr; // on this object, so it lives as long as this component
    LanguageListener language;
};

} // namespace ProjectApp
