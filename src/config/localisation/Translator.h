#pragma once
// The language table of the game scene: builds the per-language dictionaries from the packaged
// table when it is created and chooses the device's language, falling back to "en".
#include "config/localisation/PluralRules.h"
#include "config/localisation/TranslatorImagePreset.h"
#include "engine/Component.h"
#include "engine/HookList.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ProjectApp {

// The device's language as the native channel reports it: a language code ("zh") and the full
// locale text ("zh_CN_#Hans").
struct DeviceLocale {
    std::string languageCode;
    std::string localeText;
};

struct TranslatorSettings {
    std::string LangData; // the table: a JSON array of {"Key": …, "<language>": text, …}
    std::vector<TranslatorImagePreset> AllImages;
    std::string StandardFont; // font given to rich labels that translate themselves
    std::function<void()> OnChangeLanguage;
    DeviceLocale Locale;
};

class Translator : public Engine::Component {
public:
    static constexpr const char* LANG_zh = "zh";
    static constexpr const char* LANG_en = "en";
    static constexpr const char* LANG_KEY = "Key";
    // The row whose texts are the languages' plural rules (see PluralRules), and the mark between
    // a key and a plural category in the keys of the forms: "active_days@one".
    static constexpr const char* PLURAL_KEY = "@plural";
    static constexpr char FORM_MARK = '@';
    // Where the packaged table lives under the resources.
    static constexpr const char* PackagedTable = "Localisation/LangData";

    explicit Translator(TranslatorSettings settings) : settings_(std::move(settings)) {}
    ~Translator() override;

    void Awake() override;
    void Start() override;

    // Makes the language current when the table has it, and tells every text shown to redraw.
    bool SetLanguage(const std::string& language);

    const std::string& StandardFont() const { return settings_.StandardFont; }

    static inline Translator* Instance = nullptr;
    static inline std::map<std::string, std::map<std::string, std::string>> DictionariesCore;
    static inline std::map<std::string, TranslatorImagePreset> ImagesCore;
    // The chosen language's texts; null until a language is chosen.
    static inline const std::map<std::string, std::string>* CurrentStrings = nullptr;
    static inline std::string CurrentLanguage;
    static inline std::string CurrentLanguageCountry;
    static inline std::map<std::string, PluralRules> PluralCore;
    // The chosen language's plural rules; null until a language is chosen.
    static inline const PluralRules* CurrentPlural = nullptr;
    // Run after each change of the language.
    static inline Engine::HookList<> LanguageChanged;

private:
    void Build();
    TranslatorSettings settings_;
};

// A text's owner redraws it when the language changes while the owner lives.
class LanguageListener {
public:
    LanguageListener() = default;
    LanguageListener(const LanguageListener&) = delete;
    LanguageListener& operator=(const LanguageListener&) = delete;
    ~LanguageListener() { Stop(); }
    void Listen(std::function<void()> redraw);
    void Stop();

private:
    Engine::HookId id_ = 0;
};

} // namespace ProjectApp
