#include "config/localisation/TranslatorTools.h"

#include "config/localisation/Translator.h"
#include "framework/Exceptions.h"

namespace ProjectApp {

std::string TranslatorTools::GetTranslate(const std::string& Key) {
    if (!Translator::CurrentStrings)
        throw Quillon::InvalidOperationException("[Translator]No language chosen");
    const auto found = Translator::CurrentStrings->find(Key);
    return found == Translator::CurrentStrings->end() ? Key : found->second;
}

Tolvix::ITextTarget& TranslatorTools::Translate(Tolvix::ITextTarget& label, const std::string& Key) {
    label.SetText(GetTranslate(Key));
    return label;
}

TranslatorTools::Pictures TranslatorTools::GetPictures(const std::string& Key) {
    const auto found = Translator::ImagesCore.find(Key);
    if (found == Translator::ImagesCore.end())
        throw Quillon::KeyNotFoundException("[Translator]No picture set " + Key);
    const bool chinese = Translator::CurrentLanguage == Translator::LANG_zh;
    const TranslatorImagePreset& preset = found->second;
    return chinese ? Pictures{preset.On.Ch, preset.Off.Ch} : Pictures{preset.On.En, preset.Off.En};
}

} // namespace ProjectApp
