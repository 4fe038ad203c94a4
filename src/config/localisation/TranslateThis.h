#pragma once
// Puts the translation of its key, between two fixed texts, on a label when it starts. (The
// picture form, for buttons and images, arrives with those UI controls.)
#include "engine/Component.h"
#include "numbers/ITextTarget.h"

#include <string>

namespace ProjectApp {

class TranslateThis : public Engine::Component {
public:
    TranslateThis(Tolvix::ITextTarget& label, std::string key, std::string additionalText = {},
                  std::string lastText = {})
        : Key(std::move(key)), AdditionalText(std::move(additionalText)), LastText(std::move(lastText)),
          label_(label) {}

    void Start() override;

    // AdditionalText + translation of Key + LastText.
    std::string ComposedText() const;

    std::string Key;
    std::string AdditionalText;
    std::string LastText;

private:
    Tolvix::ITextTarget& label_;
};

} // namespace ProjectApp
