// The runtime's services: key-value store, resources, log, application and clock.
#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <thread>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"

namespace EngineTest {
namespace {

using StoreTest = EngineFixture;
using ResourcesTest = EngineFixture;
using ApplicationTest = EngineFixture;

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(StoreTest, TypedValuesSurviveReopening) {
    auto& s = Rt().Store();
    s.SetInt("coins", -42);
    s.SetFloat("speed", 0.1f);
    // NaN is not equal to itself, so the check after reopening needs `isnan` rather than a
    // comparison.
    s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // Holds a multi-byte UTF-8 character and quotation marks, which must come back byte for byte.
    s.SetString("name", "Pinvale \xe2\x9c\x93 \"quoted\"");
    s.SetInt("gone", 1);
    s.DeleteKey("gone");
    s.Save();

    // A second store on the same file sees only what `Save` wrote, so the values below cannot come
    // from the first store's memory.
    Engine::KeyValueStore reopened(s.File());
    EXPECT_EQ(reopened.GetInt("coins"), -42);
    EXPECT_EQ(reopened.GetFloat("speed"), 0.1f);
    EXPECT_TRUE(std::isnan(reopened.GetFloat("nan")));
    EXPECT_EQ(reopened.GetString("name"), "Pinvale \xe2\x9c\x93 \"quoted\"");
    EXPECT_FALSE(reopened.HasKey("gone"));
    // A value of another kind reads as the default.
    EXPECT_EQ(reopened.GetInt("speed", 5), 5);
    // No conversion between kinds takes place: -42 is not turned into the text "-42".
    EXPECT_EQ(reopened.GetString("coins", "d"), "d");
    EXPECT_EQ(reopened.GetFloat("missing", 2.5f), 2.5f);
    reopened.DeleteAll();
    EXPECT_FALSE(reopened.HasKey("coins"));
}

TEST_F(StoreTest, InterruptedSaveKeepsThePreviousStore) {
    auto& s = Rt().Store();
    s.SetInt("level", 3);
    s.Save();
    // A crash between writing the temporary file and renaming it.
    std::ofstream(s.TemporaryFile()) << "{\"level\": 4, \"tru";
    Engine::KeyValueStore reopened(s.File());
    // The half-written temporary file with level 4 is not used. Opening the store deletes it, and
    // nothing is logged as an error because the real file is intact.
    EXPECT_EQ(reopened.GetInt("level"), 3);
    EXPECT_FALSE(std::filesystem::exists(s.TemporaryFile()));
    EXPECT_TRUE(Logged(Engine::LogLevel::Error).empty());
}

TEST_F(StoreTest, UnreadableStoreIsMovedAsideAndReported) {
    const auto file = Rt().Store().File();
    // The runtime has to go before the file is replaced, because dropping it saves the store and
    // would overwrite the prepared content.
    DropRuntime();
    // The first text is cut off in the middle. The other two are valid JSON, but an array and a
    // string instead of an object with keys.
    for (const char* content : {"{\"level\": 4, \"tru", "[1, 2]", "\"level\""}) {
        SCOPED_TRACE(content);
        std::filesystem::remove_all(dataPath_);
        std::filesystem::create_directories(dataPath_);
        std::ofstream(file) << content;
        // The name of the file moved aside ends in the clock's seconds, so each round expects a
        // name of its own.
        clock_.AdvanceSeconds(1);
        // The captured log keeps growing over the rounds, so each round compares against the count
        // it started with.
        const std::size_t errorsBefore = Logged(Engine::LogLevel::Error).size();
        MakeRuntime();
        EXPECT_FALSE(Rt().Store().HasKey("level"));
        const auto aside = file.string() + ".corrupt-" + std::to_string(clock_.UnixSeconds());
        EXPECT_EQ(ReadAll(aside), content);
        EXPECT_EQ(Logged(Engine::LogLevel::Error).size(), errorsBefore + 1);
        // Lets callers tell a store that was lost from one that was empty from the start.
        EXPECT_TRUE(Rt().Store().LostEverything());
        Rt().Store().SetInt("level", 1);
        DropRuntime(); // saves over the fresh store; the bad one stays aside
        EXPECT_EQ(ReadAll(aside), content);
        EXPECT_EQ(Engine::KeyValueStore(file).GetInt("level"), 1);
    }
}

// One value the store cannot hold costs that entry only: the rest is the player's progress.
TEST_F(StoreTest, UnreadableValuesAreMovedAsideAndTheRestKept) {
    const auto file = Rt().Store().File();
    DropRuntime();
    struct Case {
        const char* bad;
        const char* value;
    };
    // The numbers are each out of range: 1e40 is above the largest float, about 3.4e38,
    // 99999999999 is above the int maximum of 2147483647, 18446744073709551615 is the largest
    // unsigned 64-bit value, and -2147483649 is one below the int minimum. The last three are
    // kinds that the store has no type for.
    for (const Case c : {Case{"CountBoosts", "1e40"}, Case{"big", "99999999999"},
                         Case{"big", "18446744073709551615"}, Case{"big", "-2147483649"},
                         Case{"nested", "{\"a\": 1}"}, Case{"list", "[1]"}, Case{"flag", "true"}}) {
        SCOPED_TRACE(c.value);
        std::filesystem::remove_all(dataPath_);
        std::filesystem::create_directories(dataPath_);
        // The bad entry sits between good ones, so keeping the rest means reading on past it.
        std::ofstream(file) << "{\"Coins\": \"1234\", \"" << c.bad << "\": " << c.value
                            << ", \"CurrentLevel\": 7, \"speed\": 0.5}";
        clock_.AdvanceSeconds(1);
        const std::size_t errorsBefore = Logged(Engine::LogLevel::Error).size();
        MakeRuntime();
        const Engine::KeyValueStore& s = Rt().Store();
        EXPECT_EQ(s.GetString("Coins"), "1234");
        EXPECT_EQ(s.GetInt("CurrentLevel"), 7);
        EXPECT_EQ(s.GetFloat("speed"), 0.5f);
        EXPECT_FALSE(s.HasKey(c.bad));
        // Exactly the bad key is reported, and one error is logged for it.
        EXPECT_EQ(s.LostKeys(), std::vector<std::string>{c.bad});
        EXPECT_FALSE(s.LostEverything());
        EXPECT_EQ(Logged(Engine::LogLevel::Error).size(), errorsBefore + 1);
        const auto aside = file.string() + ".unreadable-" + std::to_string(clock_.UnixSeconds());
        // The file set aside holds just the rejected entry, with its value unchanged. Both sides
        // are parsed so that spacing does not matter.
        EXPECT_EQ(nlohmann::json::parse(ReadAll(aside)),
                  nlohmann::json::parse(std::string("{\"") + c.bad + "\": " + c.value + "}"));
        DropRuntime();
        const Engine::KeyValueStore reopened(file);
        EXPECT_EQ(reopened.GetInt("CurrentLevel"), 7);
        // By now the store's file no longer contains the bad entry, so the loss is reported once
        // and not again at the next start.
        EXPECT_FALSE(reopened.LostAnything());
    }
}

TEST_F(ResourcesTest, LoadsByPathWithoutExtension) {
    WriteAsset("Preset/VersionMgr/AppInfo.json", "{\"version\":\"1.0\"}");
    // With two files of the same stem, the .json one is chosen.
    WriteAsset("Preset/VersionMgr/AppInfo.txt", "shadowed by the .json");
    WriteAsset("Lang/en.txt", "hello");
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    WriteAsset("Data/blob.bytes", std::string("\x00\x01\xff", 3));
    auto& r = Rt().GetResources();
    EXPECT_EQ(r.LoadText("Preset/VersionMgr/AppInfo"), "{\"version\":\"1.0\"}");
    EXPECT_EQ(r.LoadText("Lang/en"), "hello");
    EXPECT_EQ(r.LoadBytes("Data/blob"), (std::vector<std::uint8_t>{0x00, 0x01, 0xff}));
    // Each of these must give no value: an absent file, a folder, an empty path, a path that
    // climbs out of the assets folder, an absolute path, and a name that already includes its
    // extension.
    for (const char* missing : {"Lang/fr", "Lang", "", "../data/KeyValueStore", "/etc/passwd", "Lang/en.txt"})
        EXPECT_EQ(r.LoadText(missing), std::nullopt) << missing;
}

TEST_F(ResourcesTest, AsyncLoadDeliversOnALaterFrame) {
    WriteAsset("Lang/en.txt", "hello");
    std::vector<std::pair<int, std::optional<std::string>>> got;
    // Brings the frame count to 1, so the deliveries in the next step are recorded with frame 2.
    Rt().Step(0.02f);
    Rt().GetResources().LoadAsync("Lang/en",
                                  [&](auto content) { got.emplace_back(T().frameCount, content); });
    Rt().GetResources().LoadAsync("Lang/none",
                                  [&](auto content) { got.emplace_back(T().frameCount, content); });
    // Nothing may be delivered inside `LoadAsync` itself, so a caller can finish its own setup
    // before the callback runs.
    EXPECT_TRUE(got.empty());
    Rt().Step(0.02f);
    ASSERT_EQ(got.size(), 2u);
    // Results arrive in the order of the requests. The missing file still gets its callback, with
    // an empty optional, so a caller is not left waiting.
    EXPECT_EQ(got[0], (std::pair<int, std::optional<std::string>>{2, "hello"}));
    EXPECT_EQ(got[1], (std::pair<int, std::optional<std::string>>{2, std::nullopt}));
}

TEST(EngineLogTest, ListenersReceiveLinesFromManyThreads) {
    // The setting is static and outlasts this test, which is why it is set again at the end.
    Engine::EngineLog::SetStderrMinimum(std::nullopt);
    // Atomic because the listeners may be called from several logging threads at once.
    std::atomic<int> first{0}, second{0}, warnings{0};
    const auto a =
        Engine::EngineLog::Subscribe([&](Engine::LogLevel level, const std::string&, const std::string&) {
            ++first;
            if (level == Engine::LogLevel::Warning) ++warnings;
        });
    const auto b = Engine::EngineLog::Subscribe([&](auto, const auto&, const auto&) { ++second; });
    constexpr int kThreads = 4, kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                // Only the first thread does this, on every 50th of its 500 lines, which makes 10
                // rounds of adding and removing a listener.
                if (t == 0 && i % 50 == 0) {
                    // Churn the listener list while others log.
                    const auto churn = Engine::EngineLog::Subscribe([](auto, const auto&, const auto&) {});
                    Engine::EngineLog::Unsubscribe(churn);
                }
                if (i % 2)
                    Engine::EngineLog::Warning("w");
                else
                    Engine::EngineLog::Info("i");
            }
        });
    // All threads must have finished before the listeners go, as the counts below expect every
    // line to be received.
    for (auto& th : threads)
        th.join();
    Engine::EngineLog::Unsubscribe(a);
    Engine::EngineLog::Info("after");
    Engine::EngineLog::Unsubscribe(b);
    // 4 threads with 500 lines each make 2000. The odd values of `i` are warnings, so 1000 of
    // them. The second listener is removed later and also hears "after", which makes 2001.
    EXPECT_EQ(first, kThreads * kLines);
    EXPECT_EQ(warnings, kThreads * kLines / 2);
    EXPECT_EQ(second, kThreads * kLines + 1);
    Engine::EngineLog::SetStderrMinimum(Engine::LogLevel::Log);
}

TEST(EngineLogTest, SeverityOrdersLevels) {
    using L = Engine::LogLevel;
    EXPECT_LT(Engine::EngineLog::Severity(L::Log), Engine::EngineLog::Severity(L::Warning));
    // The three severe levels need only rank above Warning. No order among them is checked.
    for (L severe : {L::Error, L::Assert, L::Exception})
        EXPECT_LT(Engine::EngineLog::Severity(L::Warning), Engine::EngineLog::Severity(severe));
    EXPECT_EQ(static_cast<int>(L::Exception), 4); // stored as numbers by ported code
}

TEST_F(ApplicationTest, FoldersNotificationsAndQuit) {
    auto& app = Rt().GetApplication();
    EXPECT_EQ(app.DataPath(), dataPath_);
    EXPECT_EQ(app.AssetsPath(), assetsPath_);
    EXPECT_EQ(app.Platform(), Engine::RuntimePlatform::LinuxDesktop);
    EXPECT_EQ(Engine::Application::Version(), PINVALE_VERSION);
    std::vector<std::string> seen;
    const auto focus = app.OnFocus([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
    app.OnPause([&](bool p) { seen.push_back(p ? "pause" : "resume"); });
    app.RaiseFocus(false);
    app.RaisePause(true);
    EXPECT_FALSE(app.IsFocused());
    EXPECT_TRUE(app.IsPaused());
    // From here on a change of focus is no longer recorded, while the pause listener stays. That
    // is why "resume" is in the expected list and a second "focus" entry is not.
    app.RemoveListener(focus);
    app.RaiseFocus(true);
    app.RaisePause(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"blur", "pause", "resume"}));
    EXPECT_FALSE(app.QuitRequested());
    // Only raises a request that can be asked for afterwards. The process keeps running.
    app.Quit();
    EXPECT_TRUE(app.QuitRequested());
}

TEST(ApplicationDefaults, AssetsFallBackToTheSourceTree) {
    // Test binaries have no assets/ beside them.
    EXPECT_EQ(Engine::Application::DefaultAssetsPath(), std::filesystem::path(PINVALE_SOURCE_ASSETS));
}

TEST(ClockTest, CalendarFieldsFollowTheOffset) {
    // The first argument is in milliseconds and the offset in seconds. An hour ahead of UTC, the
    // local time is already 00:59:59.500 in the next year, so every calendar field has to carry
    // over.
    Engine::FakeClock clock(1'767'225'599'500, 3600); // 2025-12-31 23:59:59.500 UTC
    EXPECT_EQ(clock.UtcNow(), (Engine::DateTime{2025, 12, 31, 23, 59, 59, 500}));
    EXPECT_EQ(clock.LocalNow(), (Engine::DateTime{2026, 1, 1, 0, 59, 59, 500}));
    // Leaves the clock at -500 ms, half a second before the epoch. Seconds must round down to -1,
    // as rounding towards zero would give 0, and the milliseconds field must still read 500 and
    // not a negative number.
    clock.AdvanceMilliseconds(-1'767'225'600'000);
    EXPECT_EQ(clock.UnixSeconds(), -1);
    EXPECT_EQ(clock.UtcNow(), (Engine::DateTime{1969, 12, 31, 23, 59, 59, 500}));
    // The real clock cannot be compared with an exact value, so only a lower bound is checked.
    Engine::SystemClock system;
    EXPECT_GT(system.UnixSeconds(), 1'700'000'000);
}

} // namespace
} // namespace EngineTest
