/*
 * Checks the short number texts of xShrink, the minute and second text of xFormats, and the
 * animated counter SmoothShrink. The text functions are tested as plain calls on tables of
 * boundary values. The counter needs a running scene, so a fixture builds a runtime on a fake
 * clock, starts the counter on a component and steps frames while reading the label. The counter's
 * life depends on both that component and the label it writes to.
 */
#include "numbers/xShrink.h"
#include "numbers/xFormats.h"

#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "framework/Exceptions.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

using Tolvix::xFormats;
using Tolvix::xShrink;

TEST(xShrink, ShrinkWorkerThresholds) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    // The unit is chosen from the unrounded value, so 999999 shows as 1000K and not 1M. Thousands
    // and millions keep up to four significant digits (12345678 gives 12.35M), larger units up to
    // three (12345678901 gives 12.3B). Negative values are grouped but not shortened.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {-5000, "-5,000"},
        {1000, "1K"},
        {1500, "1.5K"},
        {99999, "100K"},
        {100000, "100K"},
        {123456, "123.5K"},
        {999999, "1000K"},
        {1000000, "1M"},
        {12345678, "12.35M"},
        {123456789, "123.5M"},
        {1000000000, "1B"},
        {9999999999, "10B"},
        {12345678901, "12.3B"},
        {1234567890123, "1.23T"},
        {12345678901234, "12.3T"},
        {1234567890123456, "1.23Qa"},
        {12345678901234567, "12.3Qa"},
        // The Qi steps compare as 64-bit floats: the nearest one below 10^18 still shows Qa, and
        // everything that rounds to 10^18 is Qi.
        {999'999'999'999'999'872, "1000Qa"},
        {999'999'999'999'999'999, "1Qi"},
        {1'000'000'000'000'000'000, "1Qi"},
        {1234567890123456789, "1.23Qi"},
        {std::numeric_limits<std::int64_t>::max(), "9.22Qi"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xShrink::ShrinkWorker(c.value), c.text) << c.value;
    EXPECT_EQ(xShrink::Shrink(1500.5), "1.5K");
    // Fractions are rounded to a whole number first, with ties going to the even neighbour: 2.5
    // gives 2 and 3.5 gives 4.
    EXPECT_EQ(xShrink::Shrink(2.5f), "2");
    EXPECT_EQ(xShrink::Shrink(3.5), "4");
    // Both values exceed the signed 64-bit range and must throw, not wrap.
    EXPECT_THROW(xShrink::Shrink(std::numeric_limits<std::uint64_t>::max()), Quillon::OverflowException);
    EXPECT_THROW(xShrink::Shrink(1e30), Quillon::OverflowException);
}

TEST(xShrink, FormatGroupsWholeNumbers) {
    EXPECT_EQ(xShrink::Format(1234567), "1,234,567");
    EXPECT_EQ(xShrink::Format(-1000), "-1,000");
    // Format rounds ties away from zero, unlike Shrink: 1234.5 becomes 1,235, where ties to even
    // would give 1,234.
    EXPECT_EQ(xShrink::Format(1234.5), "1,235");
    EXPECT_EQ(xShrink::Format(Quillon::BigInteger("123456789012345678901")), "123,456,789,012,345,678,901");
}

TEST(xFormats, ToTimeRoundsTiesToEven) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Rounding comes before the split into minutes and seconds, so 59.5 becomes 01:00 and not
    // 00:60. Whole hours are dropped: 3700 - 3600 = 100 seconds, shown as 01:40.
    const Case cases[] = {{59.5f, "01:00"}, {58.5f, "00:58"}, {3600, "00:00"}, {3700, "01:40"},
                          {0, "00:00"},     {61.4f, "01:01"}, {0.5f, "00:00"}, {1.5f, "00:02"}};
    for (const auto& c : cases)
        EXPECT_EQ(xFormats::ToTime(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(xFormats::ToTime(125), "02:05");
    EXPECT_THROW(xFormats::ToTime(1e10f), Quillon::OverflowException);
}

namespace {

// An empty component that gives the counter an owner to run on and to be stopped with.
struct Screen : Engine::Component {};

// Builds a fresh runtime and temporary directory per test. The runtime holds a pointer to clock_,
// so the clock is declared first and outlives it.
class SmoothShrinkTest : public testing::Test {
protected:
    SmoothShrinkTest() {
        root_ = TestSupport::MakeTempDir("pinvale-numbers");
        runtime_ = std::make_unique<Engine::Runtime>(
            Engine::RuntimeOptions{root_ / "data", root_ / "assets", &clock_});
        Engine::SceneObject& offline = runtime_->GetScene().CreateObject("Offline");
        screen_ = &offline.AddComponent<Screen>();
        label_ = &offline.AddComponent<Engine::Label>();
    }
    ~SmoothShrinkTest() override {
        // The runtime goes first because its data directory lies under the root that is deleted
        // next.
        runtime_.reset();
        std::filesystem::remove_all(root_);
    }
    // Starts the counter and collects the label's text: once at the start, then after each frame
    // (a frame of 0.1 s passes one 0.05 s step).
    std::vector<std::string> Run(std::int64_t target, int frames, Engine::Animator* animator = nullptr) {
        xShrink::SmoothShrink(*screen_, *label_, Quillon::BigInteger(target), 0.05f, animator);
        std::vector<std::string> texts{label_->Text()};
        for (int i = 0; i < frames; ++i) {
            runtime_->Step(0.1f);
            texts.push_back(label_->Text());
        }
        return texts;
    }

    std::filesystem::path root_;
    Engine::FakeClock clock_;
    std::unique_ptr<Engine::Runtime> runtime_;
    Screen* screen_ = nullptr;
    Engine::Label* label_ = nullptr;
};

} // namespace

TEST_F(SmoothShrinkTest, CountsUpInTwentyStepsAndEndsOnTheTarget) {
    // One step adds 1000000000 / 20 = 50000000. From nine digits on, a running value shows eight
    // digits and a coloured exponent, so 100000000 reads as 10000000 with e1; the final step
    // writes the target in full.
    const auto texts = Run(1000000000, 25);
    EXPECT_EQ(texts[0], "0");
    EXPECT_EQ(texts[1], "50000000");
    EXPECT_EQ(texts[2], "10000000<color=#ffe10eff>e1</color>");
    EXPECT_EQ(texts[19], "95000000<color=#ffe10eff>e1</color>");
    EXPECT_EQ(texts[20], "1000000000");
    EXPECT_EQ(texts.back(), "1000000000");
}

TEST_F(SmoothShrinkTest, SmallTargetShowsZeroUntilTheLastStep) {
    // The step is 10 / 20, which is 0 in whole numbers, so the count stays at zero until the last
    // step sets the target itself.
    const auto texts = Run(10, 20);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.end() - 1), std::vector<std::string>(20, "0"));
    EXPECT_EQ(texts.back(), "10");
}

TEST_F(SmoothShrinkTest, ReplaysAddOnEveryStep) {
    auto& animator = screen_->GameObject().AddComponent<Engine::Animator>();
    // The clips last 10 seconds, so a 0.1 second frame advances the normalized time by 0.01. That
    // makes a fresh restart (below 0.02) easy to tell from 15 frames of uninterrupted play (about
    // 0.15).
    animator.AddState("Idle", std::make_shared<Engine::AnimationClip>("Idle", 10.0f));
    animator.AddState("Add", std::make_shared<Engine::AnimationClip>("Add", 10.0f));
    animator.SetDefaultState("Idle");
    Run(100, 15, &animator);
    EXPECT_EQ(animator.CurrentState(), "Add");
    EXPECT_LT(animator.NormalizedTime(), 0.02f); // restarted a frame ago, not running since the start
    // Five of the twenty steps remain after 15 frames, which leaves about 25 frames of undisturbed
    // play, or 0.25.
    for (int i = 0; i < 30; ++i)
        runtime_->Step(0.1f); // the counter has ended: the state runs on
    EXPECT_GT(animator.NormalizedTime(), 0.2f);
}

TEST_F(SmoothShrinkTest, StopsWithItsComponentOrItsLabel) {
    auto texts = Run(100, 3);
    screen_->SetEnabled(false);
    runtime_->Step(0.1f);
    EXPECT_EQ(label_->Text(), texts.back());

    screen_->SetEnabled(true);
    Engine::SceneObject& other = runtime_->GetScene().CreateObject("Other");
    auto& label = other.AddComponent<Engine::Label>();
    xShrink::SmoothShrink(*screen_, label, Quillon::BigInteger(100), 0.05f);
    // The label is destroyed before the new counter has passed a single frame, so its first step
    // already finds the label gone.
    runtime_->GetScene().Destroy(other);
    int failures = 0;
    const auto token =
        Engine::EngineLog::Subscribe([&](Engine::LogLevel level, const std::string&, const std::string&) {
            failures += level == Engine::LogLevel::Exception;
        });
    for (int i = 0; i < 30; ++i)
        runtime_->Step(0.1f);
    // The subscriber refers to a local counter, so it is removed before the test returns.
    Engine::EngineLog::Unsubscribe(token);
    EXPECT_EQ(failures, 0); // the counter ended quietly instead of touching the destroyed label
}
