#include "config/localisation/TranslateThis.h"

#include "config/localisation/TranslatorTools.h"

namespace ProjectApp {

std::string TranslateThis::ComposedText() const {
    return AdditionalText + TranslatorTools::GetTranslate(Key) + LastText;
}

void TranslateThis::Start() {
    label_.SetText(ComposedText());
}

} // namespace ProjectApp
