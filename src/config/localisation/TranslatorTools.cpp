/*
 * Looks up texts and pictures in the static tables that Translator fills, and puts them on labels,
 * buttons and images. Text lookups go through CurrentStrings and fall back to the key, while
 * picture lookups go through ImagesCore and throw for an unknown set. The Translate overloads
 * change the widget they are given and return it, so calls can be chained.
 */
#include "config/localisation/TranslatorTools.h"

#include "config/localisation/Translator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/Exceptions.h"

namespace ProjectApp {

std::string TranslatorTools::GetTranslate(const std::string& Key) {
    if (!Translator::CurrentStrings)
        throw Quillon::InvalidOperationException("[Translator]No language chosen");
    const auto found = Translator::CurrentStrings->find(Key);
    return found == Translator::CurrentStrings->end() ? Key : found->second;
}

std::string TranslatorTools::GetTranslate(const std::string& Key, std::int64_t count) {
    if (!Translator::CurrentStrings)
        throw Quillon::InvalidOperationException("[Translator]No language chosen");
    // One arm is a reference and the other a temporary, so the conditional yields a new string,
    // which this reference keeps alive to the end of the function.
    const std::string& category = Translator::CurrentPlural ? Translator::CurrentPlural->Category(count)
                                                            : std::string(PluralRules::Other);
    // "other" has no marked key: with the rule "one: n = 1", a count of 5 skips this lookup and
    // takes the text stored under Key itself.
    if (category != PluralRules::Other) {
        const auto form = Translator::CurrentStrings->find(Key + Translator::FORM_MARK + category);
        if (form != Translator::CurrentStrings->end()) return form->second;
    }
    return GetTranslate(Key);
}

std::string TranslatorTools::Fill(std::string text, const std::string& value) {
    // The search resumes behind the inserted value, so a value that itself contains {0} is not
    // expanded again and the loop ends. With "{0} of {0}" and "7", the first hit is at 0, the next
    // search starts at 1 and hits at 5.
    for (auto at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
        text.replace(at, 3, value);
    return text;
}

Engine::Label& TranslatorTools::Translate(Engine::Label& label, const std::string& Key) {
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

Engine::Button& TranslatorTools::Translate(Engine::Button& button, const std::string& Key) {
    Pictures pictures = GetPictures(Key);
    // Before the button's Awake its target graphic is not set yet; it will be the object's image.
    auto* image = dynamic_cast<Engine::Image*>(button.targetGraphic.get());
    if (!image) image = button.GetComponent<Engine::Image>();
    if (image) image->sprite = pictures.on;
    // Each picture is copied to its first user and moved only to its last; moving earlier would
    // leave the later sprite empty.
    button.normalSprite = std::move(pictures.on);
    button.pressedSprite = pictures.off;
    button.disabledSprite = std::move(pictures.off);
    return button;
}

Engine::Image& TranslatorTools::Translate(Engine::Image& image, const std::string& Key) {
    image.sprite = GetPictures(Key).on;
    return image;
}

} // namespace ProjectApp
