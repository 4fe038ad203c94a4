/*
 * Checks which links the dialog opens and who hears its answer. The opener is replaced by one that
 * records addresses, so no browser starts. Show puts up a dialog, Press answers it, and the
 * callbacks live outside any single dialog, which is why the fixture resets the shared state
 * before and after each test.
 */
#include "platform/RateUsDialog.h"
#include "platform/Browser.h"

#include "support/MediaHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::RateUsAnswer;
using Platform::RateUsDialog;

class RateUsDialogTest : public ::testing::Test {
protected:
    RateUsDialogTest() {
        RateUsDialog::Reset();
        Platform::Browser::SetOpener([this](const std::string& url) { opened.push_back(url); });
    }
    // The opener captures this and must be taken out before the fixture goes. A destructor body
    // runs before the members are destroyed, so rt still exists during the reset.
    ~RateUsDialogTest() override {
        RateUsDialog::Reset();
        Platform::Browser::SetOpener(nullptr);
    }
    static Platform::RateUsTexts Texts(const std::string& link) {
        Platform::RateUsTexts texts;
        texts.title = "Do you like this game?";
        texts.message = "Please rate it.";
        texts.link = link;
        return texts;
    }

    MediaTest::Harness rt;
    std::vector<std::string> opened;
};

TEST_F(RateUsDialogTest, RatingOpensOnlyWebAndStoreLinks) {
    struct Case {
        const char* link;
        const char* opens; // nullptr: nothing is opened
    };
    // A market link is rewritten to the store's web page, with the id kept. Addresses with http or
    // https open unchanged, while other schemes and an empty link open nothing.
    const Case cases[] = {
        {"market://details?id=com.nuvotaro.pinvale",
         "https://play.google.com/store/apps/details?id=com.nuvotaro.pinvale"},
        {"https://go.pinvale.net/rate", "https://go.pinvale.net/rate"},
        {"http://go.pinvale.net/rate", "http://go.pinvale.net/rate"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        opened.clear();
        RateUsDialog::Show(Texts(c.link)).Press(RateUsAnswer::Rated);
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.opens} : std::vector<std::string>{});
    }
    // Later and no never open anything.
    opened.clear();
    RateUsDialog::Show(Texts("https://go.pinvale.net/rate")).Press(RateUsAnswer::Remind);
    RateUsDialog::Show(Texts("https://go.pinvale.net/rate")).Press(RateUsAnswer::Declined);
    EXPECT_TRUE(opened.empty());
}

TEST_F(RateUsDialogTest, EveryAnswerReachesEveryCallbackAddedInTheRun) {
    std::vector<std::string> heard;
    RateUsDialog::AddCallback([&](RateUsAnswer a) { heard.push_back("first " + std::to_string(int(a))); });
    RateUsDialog& dialog = RateUsDialog::Show(Texts("https://go.pinvale.net/rate"));
    rt.Steps(2);
    EXPECT_EQ(RateUsDialog::Current(), &dialog);
    dialog.Press(RateUsAnswer::Remind);
    // The second press is ignored: heard gets "first 4" and no "first 5" from this dialog.
    // Current() is already null by then.
    dialog.Press(RateUsAnswer::Declined); // one answer per dialog
    EXPECT_EQ(RateUsDialog::Current(), nullptr);
    RateUsDialog::AddCallback([&](RateUsAnswer a) { heard.push_back("second " + std::to_string(int(a))); });
    RateUsDialog::Show(Texts("https://go.pinvale.net/rate")).Press(RateUsAnswer::Declined);
    // Remind is 4 and Declined is 5. The first callback stays registered for the second dialog,
    // while the second one was added after the first answer and so hears only the 5.
    EXPECT_EQ(heard, (std::vector<std::string>{"first 4", "first 5", "second 5"}));
    // The dialog's object is looked for only after a step, since removal from the scene may wait
    // for the end of the frame.
    rt.Steps(1);
    EXPECT_EQ(rt.Sc().Find("[RateUsDialog]"), nullptr);
}

} // namespace
