/*
 * Checks how a language is chosen, how keys, plural forms and pictures are looked up, and how
 * scene components follow the language, using small inline tables and the packaged one. A fixture
 * test makes a translator from a table and a device locale, asks the static helpers, and steps the
 * runtime where components have to act. The chosen language and its dictionaries are reached
 * through statics, so the translator has to be made before a lookup. Two tests run without a
 * runtime: one reads the packaged table as plain JSON, the other feeds rule strings straight to
 * the plural parser.
 */
#include "config/localisation/Translator.h"
#include "config/localisation/PluralRules.h"
#include "config/localisation/TranslateThis.h"
#include "config/localisation/TranslatorTools.h"

#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/Exceptions.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>

using ProjectApp::DeviceLocale;
using ProjectApp::TranslateContent;
using ProjectApp::TranslateThis;
using ProjectApp::Translator;
using ProjectApp::TranslatorSettings;
using ProjectApp::TranslatorTools;

namespace {

// "soon" has both a zh and a zh_CN column, so a test can tell a country match from a plain
// language match. "count" holds a number in en, to show that values which are not strings are read
// as text.
const char* Table = R"([
  {"Key": "soon", "en": "Soon", "zh": "即将", "zh_CN": "即将推出"},
  {"Key": "count", "en": 3, "zh": "三"}
])";

// Tests compare sprites by pointer, so two pictures of the same size still count as different.
Engine::SpritePtr Picture(const char* name, int width, int height) {
    return std::make_shared<Engine::Sprite>(name, Engine::MakeSurface(width, height));
}

// Gives each test a fresh directory, runtime and log record. The log callback and the translator's
// change callback both capture this, so the destructor takes down the runtime and the subscription
// while the members they use still exist.
class TranslatorTest : public testing::Test {
protected:
    TranslatorTest() {
        root_ = TestSupport::MakeTempDir("pinvale-lang");
        // A static setting that would carry over into later tests, so the destructor sets it back
        // to Log.
        Engine::EngineLog::SetStderrMinimum(std::nullopt);
        // Subscribed before the runtime is built, so lines logged while it starts are recorded
        // too.
        token_ = Engine::EngineLog::Subscribe(
            [this](Engine::LogLevel level, const std::string& text, const std::string&) {
                // The mutex is shared with Count, so a line logged from another thread cannot
                // change the vector during a count.
                std::lock_guard lock(mutex_);
                lines_.emplace_back(level, text);
            });
        runtime_ = std::make_unique<Engine::Runtime>(
            Engine::RuntimeOptions{root_ / "data", root_ / "assets", &clock_});
    }
    ~TranslatorTest() override {
        // The runtime goes first, while the log callback and lines_ are still there for anything
        // it logs on the way out. The directory is removed last, after the runtime that was given
        // paths inside it.
        runtime_.reset();
        Engine::EngineLog::Unsubscribe(token_);
        Engine::EngineLog::SetStderrMinimum(Engine::LogLevel::Log);
        std::filesystem::remove_all(root_);
    }
    // Adds the translator to a new scene object, which keeps it; the result is a reference, not
    // ownership. The language is already chosen on return, as tests read CurrentLanguage without
    // stepping the runtime.
    Translator& Make(std::string table, DeviceLocale locale) {
        TranslatorSettings settings;
        settings.LangData = std::move(table);
        settings.Locale = std::move(locale);
        // The first pair holds the "on" pictures and the second the "off" pictures; within a pair
        // the Chinese one comes second.
        settings.AllImages = {{"play", {playEn_, playCh_}, {playEnOff_, playChOff_}}};
        settings.OnChangeLanguage = [this] { ++changes_; };
        return runtime_->GetScene().CreateObject("Translator").AddComponent<Translator>(std::move(settings));
    }
    // Matches the whole text at exactly this level, so a line that merely contains the text is not
    // counted.
    int Count(Engine::LogLevel level, const std::string& text) {
        std::lock_guard lock(mutex_);
        return int(std::count(lines_.begin(), lines_.end(), std::make_pair(level, text)));
    }

    std::filesystem::path root_;
    // The runtime is given this clock's address, so the clock is declared before runtime_ and
    // outlives it.
    Engine::FakeClock clock_{1'700'000'000'000, 0};
    std::unique_ptr<Engine::Runtime> runtime_;
    Engine::EngineLog::Token token_;
    std::mutex mutex_;
    std::vector<std::pair<Engine::LogLevel, std::string>> lines_;
    int changes_ = 0;
    // The Chinese pictures are 90x30 and the others 120x40, so a size check also shows which
    // language was used.
    const Engine::SpritePtr playEn_ = Picture("play_en", 120, 40), playCh_ = Picture("play_ch", 90, 30),
                            playEnOff_ = Picture("play_en_off", 120, 40),
                            playChOff_ = Picture("play_ch_off", 90, 30);
};

} // namespace

TEST_F(TranslatorTest, ScriptSuffixIsCutAndTheLanguageCodeServes) {
    // There is no zh_CN column here. "zh_CN_#Hans" is cut to "zh_CN", which the table lacks, so
    // the language code "zh" is taken instead.
    const std::string table = R"([{"Key": "soon", "en": "Soon", "zh": "即将"}])";
    Make(table, {"zh", "zh_CN_#Hans"});
    EXPECT_EQ(Translator::CurrentLanguageCountry, "zh_CN");
    EXPECT_EQ(Translator::CurrentLanguage, "zh");
    EXPECT_EQ(TranslatorTools::GetTranslate("soon"), "即将");
    EXPECT_EQ(TranslatorTools::GetPictures("play").on, playCh_);
    EXPECT_EQ(TranslatorTools::GetPictures("play").off, playChOff_);
    // The logged locale is the one after the cut, without "_#Hans".
    EXPECT_EQ(Count(Engine::LogLevel::Log, "langCode:zh, lang:zh_CN"), 1);
    EXPECT_EQ(Count(Engine::LogLevel::Log, "Translator language is zh"), 1);
}

TEST_F(TranslatorTest, CountryColumnWinsButOnlyZhPicksChinesePictures) {
    Make(Table, {"zh", "zh_CN"});
    // Texts come from the zh_CN column, but the picture choice looks for exactly "zh", so the same
    // language gets the English picture below.
    EXPECT_EQ(Translator::CurrentLanguage, "zh_CN");
    EXPECT_EQ(TranslatorTools::GetTranslate("soon"), "即将推出");
    // An unknown text key comes back as its own text, while an unknown picture name throws.
    EXPECT_EQ(TranslatorTools::GetTranslate("unknown_key"), "unknown_key");
    EXPECT_EQ(TranslatorTools::GetPictures("play").on, playEn_);
    EXPECT_THROW(TranslatorTools::GetPictures("nothing"), Quillon::KeyNotFoundException);
}

TEST_F(TranslatorTest, FallsBackToEnglishAndReadsValuesAsText) {
    // Neither fr_FR nor fr is a column of the table, so English is the last resort.
    Make(Table, {"fr", "fr_FR"});
    EXPECT_EQ(Translator::CurrentLanguage, "en");
    // The en value is the JSON number 3, not a string.
    EXPECT_EQ(TranslatorTools::GetTranslate("count"), "3");
    runtime_->Step(0.02f);
    EXPECT_EQ(changes_, 1); // called once, at start
    auto& label = runtime_->GetScene().CreateObject("Label").AddComponent<Engine::Label>();
    // Comparing addresses shows that Translate hands back the very label it was given, so calls
    // can be chained.
    EXPECT_EQ(&TranslatorTools::Translate(label, "soon"), &label);
    EXPECT_EQ(label.Text(), "Soon");
}

TEST_F(TranslatorTest, WithoutEnglishNoLanguageIsChosen) {
    // With no fr and no en column nothing is selected, although zh is there. A lookup then throws,
    // unlike an unknown key in a chosen language, which returns the key.
    Make(R"([{"Key": "soon", "zh": "即将"}])", {"fr", "fr_FR"});
    EXPECT_THROW(TranslatorTools::GetTranslate("soon"), Quillon::InvalidOperationException);
}

TEST_F(TranslatorTest, DuplicateKeyWarnsPerLanguageAndTheLaterTextWins) {
    Make(
        R"([{"Key": "a", "en": "one", "zh": "一"}, {"Key": "a", "en": "uno", "zh": "壹"}, {"Key": "b", "en": "b"}])",
        {"en", "en_US"});
    // The warning is given per language column: the second "a" row repeats both en and zh, so
    // there is one line for each. "uno" then replaces "one".
    EXPECT_EQ(Count(Engine::LogLevel::Warning, "Translator duplicate key a, en"), 1);
    EXPECT_EQ(Count(Engine::LogLevel::Warning, "Translator duplicate key a, zh"), 1);
    EXPECT_EQ(TranslatorTools::GetTranslate("a"), "uno");
}

TEST_F(TranslatorTest, TranslateThisComposesItsLabel) {
    Make(Table, {"en", "en_US"});
    Engine::SceneObject& title = runtime_->GetScene().CreateObject("Title");
    auto& label = title.AddComponent<Engine::Label>();
    // The last two arguments are put before and after the translated text: "* " + "Soon" + " *".
    // The component finds the label on its own scene object.
    auto& part = title.AddComponent<TranslateThis>("soon", TranslateContent::Text, "* ", " *");
    runtime_->Step(0.02f);
    EXPECT_EQ(label.Text(), "* Soon *");
    EXPECT_EQ(part.ComposedText(), "* Soon *");
}

TEST_F(TranslatorTest, TranslateThisPutsTheLanguagesPicturesOnItsButtonOrImage) {
    Make(R"([{"Key": "soon", "en": "Soon", "zh": "即将"}])", {"zh", "zh_CN_#Hans"});
    Engine::SceneObject& play = runtime_->GetScene().CreateObject("Play");
    auto& buttonImage = play.AddComponent<Engine::Image>();
    // A size unlike that of any test picture, so the check below would notice if the button were
    // resized to its sprite.
    buttonImage.Rect().size = {10, 10};
    auto& button = play.AddComponent<Engine::Button>();
    play.AddComponent<TranslateThis>("play", TranslateContent::Image);
    Engine::SceneObject& badge = runtime_->GetScene().CreateObject("Badge");
    auto& image = badge.AddComponent<Engine::Image>();
    badge.AddComponent<TranslateThis>("play", TranslateContent::Image);
    runtime_->Step(0.02f);

    EXPECT_EQ(buttonImage.sprite, playCh_);
    EXPECT_EQ(button.normalSprite, playCh_);
    EXPECT_EQ(button.pressedSprite, playChOff_);
    // Pressed and disabled share the single "off" picture, as a picture entry has just an on and
    // an off side.
    EXPECT_EQ(button.disabledSprite, playChOff_);
    EXPECT_EQ(buttonImage.Rect().size.x, 10); // a button keeps its authored size
    // A button that stops being interactable shows its disabled sprite after the next step, which
    // proves that the sprites set by translation are really used.
    button.interactable = false;
    runtime_->Step(0.02f);
    EXPECT_EQ(buttonImage.sprite, playChOff_);

    EXPECT_EQ(image.sprite, playCh_);
    EXPECT_EQ(image.Rect().size.x, 90); // an image takes its picture's size
    EXPECT_EQ(image.Rect().size.y, 30);
}

TEST_F(TranslatorTest, TranslatingAnImageOutsideChineseUsesTheOtherPictures) {
    // With zh_CN chosen the picture is the English one, by the same exact "zh" test as for
    // GetPictures. An unknown name throws here too.
    Make(Table, {"zh", "zh_CN"});
    auto& image = runtime_->GetScene().CreateObject("Badge").AddComponent<Engine::Image>();
    EXPECT_EQ(TranslatorTools::Translate(image, "play").sprite, playEn_);
    EXPECT_THROW(TranslatorTools::Translate(image, "nothing"), Quillon::KeyNotFoundException);
}

TEST(PackagedLanguageTable, EveryKeyHasEnglishAndChinese) {
    std::ifstream in(std::filesystem::path(PINVALE_SOURCE_ASSETS) / "Resources" /
                     (std::string(Translator::PackagedTable) + ".json"));
    // Stops the test at once if the file cannot be opened, instead of failing later in the JSON
    // parser.
    ASSERT_TRUE(in);
    const auto table = nlohmann::json::parse(in);
    std::set<std::string> keys;
    for (const auto& row : table) {
        const std::string key = row.at("Key");
        // insert reports false in second when the key is already there, so a repeated row fails
        // with its key in the message.
        EXPECT_TRUE(keys.insert(key).second) << key;
        // A plural form ("active_days@one") is written only in the languages that have it.
        if (key.find(Translator::FORM_MARK) == std::string::npos || key == Translator::PLURAL_KEY) {
            // The row under PLURAL_KEY must have both columns whether or not its key holds the
            // mark.
            EXPECT_TRUE(row.contains("en") && row.contains("zh")) << key;
        }
    }
    // A key missing from the table would be shown to the player as the key itself, so these have
    // to be present.
    for (const char* key : {"active_days", "add_10_min", "delivered_72h", "failed", "for_5_min", "gift_ready",
                            "level", "level_condition", "like_this_game", "pending", "processing", "rate_us",
                            "redeem", "soon", "succeed", "use_prop_times", "violation"})
        EXPECT_TRUE(keys.contains(key)) << key;
    // Counts notification rows with "{0}" in both languages. The en column is read just for rows
    // with the prefix, and at() throws if one lacks it; a missing zh reads as empty and is merely
    // not counted.
    const auto withPlaceholder = std::count_if(table.begin(), table.end(), [](const auto& row) {
        return row.at("Key").template get<std::string>().rfind("notification_", 0) == 0 &&
               row.at("en").template get<std::string>().find("{0}") != std::string::npos &&
               row.value("zh", std::string()).find("{0}") != std::string::npos;
    });
    EXPECT_GE(withPlaceholder, 1);
}

TEST(PluralRules, CategoriesOfCountsByRule) {
    using ProjectApp::PluralRules;
    struct Case {
        const char* rules;
        std::int64_t count;
        const char* category;
    };
    const char* english = "one: n = 1";
    // With these rules 21 is "one" (21 % 10 = 1, 21 % 100 = 21), but 11 is not, as 11 % 100 = 11
    // is excluded, and falls to "many" through 11..14. In the same way 24 is "few" while 13 is
    // "many".
    const char* russian = "one: n % 10 = 1 and n % 100 != 11; "
                          "few: n % 10 = 2..4 and n % 100 != 12..14; many: n % 10 = 0 or n % 10 = 5..9 or "
                          "n % 100 = 11..14";
    // Edge cases: -1 counts like 1, so the sign is dropped; INT64_MIN has no positive counterpart
    // in 64 bits and must still give "other". Empty rules give "other" for each count tried, and
    // "n = 1, 21" is a list of values.
    const Case cases[] = {
        {english, 0, "other"},
        {english, 1, "one"},
        {english, 2, "other"},
        {english, -1, "one"},
        {english, 11, "other"},
        {"", 1, "other"},
        {"", 0, "other"},
        {russian, 1, "one"},
        {russian, 11, "many"},
        {russian, 21, "one"},
        {russian, 3, "few"},
        {russian, 13, "many"},
        {russian, 24, "few"},
        {russian, 100, "many"},
        {"zero: n = 0; one: n = 1, 21", 21, "one"},
        {"one: n = 1", INT64_MIN, "other"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PluralRules(c.rules).Category(c.count), c.category) << c.rules << " / " << c.count;
    // Malformed rules are rejected by the constructor, before a count is asked for: a missing
    // colon or value, an unknown variable, a zero divisor, an unknown joining word, a negative
    // value, an unknown operator and a dangling "and".
    for (const char* bad : {"one n = 1", "one: n =", "one: x = 1", "one: n % 0 = 1", "one: n = 1 but n = 2",
                            "one: n = -1", "one: n < 1", "one: n = 1 and"})
        EXPECT_THROW(PluralRules{bad}, std::invalid_argument) << bad;
}

// Every count text of the game in every language: the form each count takes, and every form of
// a language names a category that language's rules give.
TEST_F(TranslatorTest, PackagedCountTextsTakeTheFormOfTheirCount) {
    std::ifstream in(std::filesystem::path(PINVALE_SOURCE_ASSETS) / "Resources" /
                     (std::string(Translator::PackagedTable) + ".json"));
    ASSERT_TRUE(in);
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Make(table, {"en", "en_US"});
    struct Case {
        const char* language;
        const char* key;
        std::int64_t count;
        const char* text;
    };
    // The expected texts keep "{0}": GetTranslate uses the count to pick the form and leaves the
    // number for the caller to fill in. In English 0 takes the plural text; Chinese has the same
    // text for 1 and 3.
    const Case cases[] = {
        {"en", "active_days", 1, "Log in on {0} day"},
        {"en", "active_days", 0, "Log in on {0} days"},
        {"en", "active_days", 3, "Log in on {0} days"},
        {"en", "use_prop_times", 1, "Use boosts {0} time"},
        {"en", "use_prop_times", 5, "Use boosts {0} times"},
        {"en", "tips_active_days", 1, "Play in game for <b><color=yellow>{0}</color></b> day;"},
        {"en", "tips_active_days", 15, "Play in game for <b><color=yellow>{0}</color></b> days;"},
        {"en", "tips_level", 1, "Reach <b><color=yellow>{0}</color></b> level;"},
        {"en", "tips_level", 10, "Reach <b><color=yellow>{0}</color></b> levels;"},
        {"en", "tips_props", 1, "Use <b><color=yellow>{0}</color></b> time of prop effects as follow."},
        {"en", "tips_props", 80, "Use <b><color=yellow>{0}</color></b> times of prop effects as follow."},
        {"en", "notification_strike", 1, "Strike! {0} coin piled up on your lanes."},
        {"en", "notification_strike", 2, "Strike! {0} coins piled up on your lanes."},
        {"zh", "active_days", 1, "累计登录{0}天"},
        {"zh", "active_days", 3, "累计登录{0}天"},
        {"zh", "use_prop_times", 1, "使用道具{0}次"},
        {"zh", "tips_level", 1, "达到<b><color=yellow>{0}</color></b>级；"},
        {"zh", "notification_strike", 1, "全中！你的球道上已堆积{0}金币。"},
    };
    for (const Case& c : cases) {
        // An ASSERT, because after a refused change the lookup below would be made in the previous
        // language.
        ASSERT_TRUE(Translator::Instance->SetLanguage(c.language));
        EXPECT_EQ(TranslatorTools::GetTranslate(c.key, c.count), c.text)
            << c.language << " " << c.key << " " << c.count;
    }
    // Categories are gathered from these counts alone. A language whose rules need some other
    // number to reach a category has its form reported as wrong until such a number is added here.
    const std::vector<std::int64_t> counts{0, 1, 2, 3, 5, 11, 21, 100, 1000001};
    // The loop holds references into DictionariesCore while it switches languages, so SetLanguage
    // must leave that map unchanged.
    for (const auto& [language, texts] : Translator::DictionariesCore) {
        ASSERT_TRUE(Translator::Instance->SetLanguage(language));
        // "other" is put in first because it is the result when no rule matches, and CurrentPlural
        // may be null for a language, in which case no other category is added.
        std::set<std::string> categories{ProjectApp::PluralRules::Other};
        for (std::int64_t n : counts)
            if (Translator::CurrentPlural) categories.insert(Translator::CurrentPlural->Category(n));
        for (const auto& [key, text] : texts) {
            const auto mark = key.find(Translator::FORM_MARK);
            if (mark == std::string::npos || key == Translator::PLURAL_KEY) continue;
            // For "active_days@one" the mark is at 11, so the category is "one" from 12 on and the
            // general key is "active_days". The general key must exist in the same language.
            EXPECT_TRUE(categories.contains(key.substr(mark + 1))) << language << " " << key;
            EXPECT_TRUE(texts.contains(key.substr(0, mark)))
                << language << " " << key << " has no general form";
        }
    }
    Translator::Instance->SetLanguage("en");
}

TEST_F(TranslatorTest, ALanguageChangeRedrawsTranslatingLabels) {
    Make(Table, {"en", "en_US"});
    Engine::SceneObject& o = runtime_->GetScene().CreateObject("Title");
    auto& label = o.AddComponent<Engine::Label>();
    o.AddComponent<TranslateThis>("soon");
    runtime_->Step(0.016f);
    EXPECT_EQ(label.Text(), "Soon");
    ASSERT_TRUE(Translator::Instance->SetLanguage("zh"));
    // No step lies between the change and this check: the label is redrawn inside SetLanguage.
    EXPECT_EQ(label.Text(), "即将");
    Engine::Destroy(o);
    // The step after Destroy lets the object go before the next change, which must then succeed
    // with no component left to redraw.
    runtime_->Step(0.016f);
    EXPECT_TRUE(Translator::Instance->SetLanguage("en")); // nothing left listens
}
