/*
 * Parses the JSON language table into static dictionaries, one per language, and makes one of them
 * current. Awake publishes the instance and runs Build, which fills the maps and ends in
 * SetLanguage. SetLanguage points CurrentStrings and CurrentPlural into those maps and then runs
 * LanguageChanged. A LanguageListener holds one subscription to that list and drops it when
 * destroyed.
 */
#include "config/localisation/Translator.h"

#include "framework/log/LogUtil.h"

#include <nlohmann/json.hpp>

namespace ProjectApp {

namespace {
std::string TextForm(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}
} // namespace

Translator::~Translator() {
    // A newer Translator may have taken the slot already, and its registration has to survive this
    // one's end.
    if (Instance == this) Instance = nullptr;
}

void Translator::Awake() {
    Instance = this;
    Build();
}

void Translator::Start() {
    if (settings_.OnChangeLanguage) settings_.OnChangeLanguage();
}

void Translator::Build() {
    DictionariesCore.clear();
    ImagesCore.clear();
    PluralCore.clear();
    // These two point into the maps cleared above, so they must be null before the parse below,
    // which can throw.
    CurrentStrings = nullptr;
    CurrentPlural = nullptr;
    for (const TranslatorImagePreset& preset : settings_.AllImages)
        ImagesCore[preset.Key] = preset;

    const nlohmann::json table = nlohmann::json::parse(settings_.LangData);
    for (const nlohmann::json& row : table) {
        const std::string key = TextForm(row.at(LANG_KEY));
        for (const auto& [language, text] : row.items()) {
            if (language == LANG_KEY) continue;
            auto& dictionary = DictionariesCore[language];
            if (dictionary.contains(key))
                Quillon::LogUtil::LogWarningFormat("Translator duplicate key {0}, {1}", key, language);
            // On a duplicate key the later row wins.
            dictionary[key] = TextForm(text);
        }
    }
    for (auto& [language, dictionary] : DictionariesCore)
        if (const auto rules = dictionary.find(PLURAL_KEY); rules != dictionary.end())
            PluralCore.insert_or_assign(language, PluralRules(rules->second));

    CurrentLanguage = settings_.Locale.languageCode;
    CurrentLanguageCountry = settings_.Locale.localeText;
    // "zh_CN_#Hans" names its script after the '#'; the country form ends before the '_' ahead of it.
    if (const auto hash = CurrentLanguageCountry.find('#'); hash != std::string::npos && hash > 1)
        CurrentLanguageCountry = CurrentLanguageCountry.substr(0, hash - 1);
    Quillon::LogUtil::LogFormat("langCode:{0}, lang:{1}", CurrentLanguage, CurrentLanguageCountry);
    const std::string code = CurrentLanguage, country = CurrentLanguageCountry;
    // For "zh_CN_#Hans" the '#' is at 6, so 5 characters are kept and the tries are "zh_CN", "zh",
    // then "en". If the table has none of them, CurrentStrings stays null.
    if (!SetLanguage(country) && !SetLanguage(code)) SetLanguage(LANG_en);
}

bool Translator::SetLanguage(const std::string& language) {
    const auto found = DictionariesCore.find(language);
    if (found == DictionariesCore.end()) return false;
    CurrentStrings = &found->second;
    const auto rules = PluralCore.find(language);
    CurrentPlural = rules == PluralCore.end() ? nullptr : &rules->second;
    CurrentLanguage = language;
    Quillon::LogUtil::Log("Translator language is " + language);
    // Runs after the pointers and CurrentLanguage are set, because listeners read them while
    // redrawing.
    LanguageChanged.Run("language");
    return true;
}

void LanguageListener::Listen(std::function<void()> redraw) {
    // A second Listen replaces the first subscription; id_ 0 means there is none.
    Stop();
    id_ = Translator::LanguageChanged.Add([redraw = std::move(redraw)] { redraw(); });
}

void LanguageListener::Stop() {
    if (id_) Translator::LanguageChanged.Remove(id_);
    id_ = 0;
}

} // namespace ProjectApp
