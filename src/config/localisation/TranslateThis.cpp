/*
 * Keeps one object's text or pictures in the current language by running Apply from Start, for a
 * language chosen earlier, and from the listener that Awake registers, for each later change.
 */
#include "config/localisation/TranslateThis.h"

#include "config/localisation/TranslatorTools.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace ProjectApp {

std::string TranslateThis::ComposedText() const {
    return AdditionalText + TranslatorTools::GetTranslate(Key) + LastText;
}

void TranslateThis::Awake() {
    if (Type == TranslateContent::Text) myLabel = GetComponent<Engine::Label>();
    language.Listen([this] { Apply(); });
}

void TranslateThis::Start() {
    Apply();
}

void TranslateThis::Apply() {
    if (!Translator::CurrentStrings) return; // the text it was made with stays
    if (Type == TranslateContent::Image) {
        // An object with both a button and an image takes this branch, which also sets the pressed
        // and disabled pictures.
        if (auto* button = GetComponent<Engine::Button>()) {
            TranslatorTools::Translate(*button, Key);
        } else if (auto* image = GetComponent<Engine::Image>()) {
            TranslatorTools::Translate(*image, Key).SetNativeSize();
        }
        return;
    }
    if (myLabel) myLabel->SetText(ComposedText());
}

} // namespace ProjectApp
