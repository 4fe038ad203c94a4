// The rate-us prompt, the come-back notifications and the vibration switch.
#include "config/localisation/Translator.h"
#include "framework/launch/AppConst.h"
#include "platform/Browser.h"
#include "platform/LocalNotifications.h"
#include "platform/RateUsDialog.h"
#include "platform/Vibrator.h"
#include "support/LaunchConstantsGuard.h"
#include "support/MediaHarness.h"
#include "ui/Notifications.h"
#include "ui/RateUs.h"
#include "ui/xVibration.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using ProjectApp::RateUs;
using ProjectApp::RateUsMessageState;

// A language table of our own for the prompts, put back afterwards.
class PromptsTest : public ::testing::Test {
protected:
    // Points the global language table at this fixture's map and collects opened addresses in
    // `opened`. Members are initialised before this body runs, so `strings` is already filled when
    // its address is taken.
    PromptsTest() {
        saved = ProjectApp::Translator::CurrentStrings;
        ProjectApp::Translator::CurrentStrings = &strings;
        Platform::RateUsDialog::Reset();
        Platform::Browser::SetOpener([this](const std::string& url) { opened.push_back(url); });
    }
    // Both the table pointer and the opener's captured `this` refer to this object, so they must
    // be replaced before it is gone.
    ~PromptsTest() override {
        ProjectApp::Translator::CurrentStrings = saved;
        Platform::RateUsDialog::Reset();
        Platform::Browser::SetOpener(nullptr);
    }

    TestSupport::Restorer<std::string> packageName{Quillon::AppConst::PackageName};
    MediaTest::Harness rt;
    // The {0} in a notification text takes the income. The unclosed brace in "broken" makes that
    // formatting fail on purpose.
    std::map<std::string, std::string> strings{{"like_this_game", "Do you like this game?"},
                                               {"rate_us", "Please rate it."},
                                               {"a", "A {0}"},
                                               {"b", "B {0}"},
                                               {"c", "C {0}"},
                                               {"broken", "Broken {"}};
    const std::map<std::string, std::string>* saved = nullptr;
    std::vector<std::string> opened;
};

// Handlers pile up over the run instead of being replaced by the next Show. The lane handler
// therefore hears Remind (4) from the first dialog and Rated (3) from the second, while the card
// handler, added later, hears just the 3.
TEST_F(PromptsTest, RateUsAnswersReachEveryPromptOfTheRunAndRatingOpensTheStore) {
    Quillon::AppConst::PackageName = "com.nuvotaro.pinvale";
    std::vector<std::string> heard;
    RateUs::Show([&](RateUsMessageState s) { heard.push_back("lane " + std::to_string(int(s))); });
    const Platform::RateUsTexts& texts = Platform::RateUsDialog::Current()->Texts();
    EXPECT_EQ(texts.title, "Do you like this game?");
    EXPECT_EQ(texts.message, "Please rate it.");
    // The dialog carries the market link, while the browser is later handed the web address of the
    // same package.
    EXPECT_EQ(texts.link, "market://details?id=com.nuvotaro.pinvale");
    // Reminding opens no page: `opened` holds a single address at the end, the one from Rated.
    Platform::RateUsDialog::Current()->Press(Platform::RateUsAnswer::Remind);

    RateUs::Show([&](RateUsMessageState s) { heard.push_back("card " + std::to_string(int(s))); });
    RateUs::Show(); // the default handler only logs
    Platform::RateUsDialog::Current()->Press(Platform::RateUsAnswer::Rated);
    EXPECT_EQ(heard, (std::vector<std::string>{"lane 4", "lane 3", "card 3"}));
    // The lane, the card and the default handler make three.
    EXPECT_EQ(Platform::RateUsDialog::CallbackCount(), 3u);
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "https://play.google.com/store/apps/details?id=com.nuvotaro.pinvale"}));
}

TEST_F(PromptsTest, NotificationsComeOneADayWithDrawnTextsAndTheDaysIncome) {
    using Entry = Platform::LocalNotifications::Entry;
    // Must be gone after Launch, which replaces what was pending instead of adding to it.
    Platform::LocalNotifications::Schedule("stale", 10);
    std::vector<std::string> texts{"a", "b", "c"};
    // Draws: the shuffle takes two (0.9, 0.0), then the texts are picked with replacement.
    std::vector<float> draws{0.9f, 0.0f, 0.5f, 0.5f, 0.99f};
    // The random source is passed in, so the result can be worked out by hand. The lambda must not
    // be called more than five times, since front() on an empty vector is undefined; the check
    // after the call shows that it was not called less often either.
    ProjectApp::Notifications::Launch(Quillon::BigInteger(1234), texts, [&] {
        const float d = draws.front();
        draws.erase(draws.begin());
        return d;
    });
    // Launch shuffles the caller's vector in place, so the new order can be read back here.
    EXPECT_TRUE(draws.empty());
    // The shuffle: swap(2, 2), then swap(1, 0) -> b a c. Picks 1, 1, 2.
    EXPECT_EQ(texts, (std::vector<std::string>{"b", "a", "c"}));
    constexpr std::int64_t start = 1'700'000'000, day = 86400;
    // Picks 1, 1 and 2 from b a c give a, a and c. Three texts give three entries, the first a
    // full day after the start, and one text may come up twice.
    EXPECT_EQ(Platform::LocalNotifications::Pending(),
              (std::vector<Entry>{
                  {"A 1234", start + day}, {"A 1234", start + 2 * day}, {"C 1234", start + 3 * day}}));

    // A text that cannot take the amount is still sent, as it is.
    std::vector<std::string> broken{"broken"};
    // With one text there is one entry, and the three from the previous launch are gone.
    ProjectApp::Notifications::Launch(Quillon::BigInteger(5), broken, [] { return 0.0f; });
    EXPECT_EQ(Platform::LocalNotifications::Pending(), (std::vector<Entry>{{"Broken {", start + day}}));
}

TEST_F(PromptsTest, VibrationFollowsTheSwitch) {
    // The switch is a static shared with other tests, so its value is held here and put back at
    // the end of the scope.
    TestSupport::Restorer<bool> vibroOn{ProjectApp::xVibration::VibroOn};
    ProjectApp::xVibration::VibroOn = false;
    // With the switch off, the request is dropped and not kept for later: nothing buzzes.
    ProjectApp::xVibration::Vibrate(ProjectApp::xVibration::Type::Heavy);
    EXPECT_FALSE(Platform::Vibrator::Buzzing());
    ProjectApp::xVibration::VibroOn = true;
    ProjectApp::xVibration::Vibrate(ProjectApp::xVibration::Type::Light);
    EXPECT_TRUE(Platform::Vibrator::Buzzing());
    rt.Steps(2); // 35 ms are over after two frames of 20 ms
    EXPECT_FALSE(Platform::Vibrator::Buzzing());
    // No frame runs between this call and Cancel, so the long buzz is still going when the switch
    // goes off.
    ProjectApp::xVibration::Vibrate({0, 1000}, 0);
    ProjectApp::xVibration::VibroOn = false;
    // Cancel has to work with the switch off, unlike Vibrate. If it obeyed the switch too, a buzz
    // already started could not be stopped.
    ProjectApp::xVibration::Cancel(); // switched off mid-buzz: it still stops
    EXPECT_FALSE(Platform::Vibrator::Buzzing());
}

} // namespace
