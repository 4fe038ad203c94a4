#include "platform/DesktopNativeApi.h"

#include "engine/Clock.h"
#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "platform/Clipboard.h"
#include "platform/InstallId.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

using TestSupport::TempDir;

using Platform::DesktopNativeApi;
using Platform::NativeApi;
using Platform::NativeArgs;
using Platform::NativeMethodError;
using Platform::NativeValue;

// One recorded callback; the defaulted equality lets the matchers compare whole records.
struct Delivered {
    std::string object, method, arg;
    bool operator==(const Delivered&) const = default;
};

// Installs a fresh API per test, with its files in a temporary directory and its callbacks
// recorded in delivered. TearDown uninstalls it while the clock and the vector still exist.
class DesktopNativeApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Clock::SetCurrent(&clock);
        Platform::DesktopSettings settings;
        settings.apiPrefix = "pv";
        settings.dataDir = data.path / "data";
        settings.packageName = "com.example.pv";
        settings.versionName = "1.2.3";
        settings.versionCode = 42;
        settings.debugBuild = false;
        settings.networkOverride = "wifi";
        settings.facts.root = data.path / "root";
        // Answers for LANG alone and returns null for other variables, so the host's environment
        // cannot leak into the results.
        settings.facts.getEnv = [](const char* key) -> const char* {
            return std::string(key) == "LANG" ? "en_GB.UTF-8" : nullptr;
        };
        settings.facts.kernel = {"Linux", "6.1.0", "aarch64"};
        desktop = &DesktopNativeApi::Install(std::move(settings), [this](auto& o, auto& m, auto& a) {
            delivered.push_back({o, m, a});
        });
        api = &NativeApi::FindClass(DesktopNativeApi::ClassName);
        // Makes the current network state known, so that a later change is announced. The name
        // carries no prefix, unlike the methods reached through Call below.
        api->Call("init");
    }
    void TearDown() override {
        DesktopNativeApi::Uninstall();
        Engine::Clock::SetCurrent(nullptr);
    }
    NativeValue Call(const std::string& name, NativeArgs args = {}) { return api->Call("pv_" + name, args); }
    std::vector<std::string> Lines(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    TempDir data;
    Engine::FakeClock clock{1'750'000'000'123};
    DesktopNativeApi* desktop = nullptr;
    NativeApi* api = nullptr;
    std::vector<Delivered> delivered;
};

TEST_F(DesktopNativeApiTest, GettersAnswerWithTheDesktopFacts) {
    const std::string id = desktop->InstallIdValue();
    ASSERT_TRUE(Platform::InstallId::IsValid(id));
    // The expected values are derived from the fixture: the encoding is cut from en_GB.UTF-8,
    // kernel 6.1.0 becomes 6 * 100 + 1 = 601, and both device ids return the install id.
    const std::pair<const char*, NativeValue> cases[] = {
        {"lang", std::string("en_GB")},
        {"dev_fac", std::string("linux")},
        {"dev_model", std::string("aarch64")},
        {"os_ver", std::string("Linux 6.1.0")},
        {"sdk_int", std::int32_t{601}},
        {"pg", std::string("com.example.pv")},
        {"ver", std::string("1.2.3")},
        {"ver_code", std::int32_t{42}},
        {"channel", std::string("desktop")},
        {"aid", id},
        {"umid", id},
        {"imsi", std::string()},
        {"debug", false},
        {"network", std::string("wifi")},
        {"isNetworkAvailable", true},
        {"isVPN", false},
        {"isProxy", false},
        {"getAdWords", std::string()},
        {"obbExist", false},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(Call(name), expected) << name;
    EXPECT_EQ(Call("checkAppInstalled", {std::string("com.other")}), NativeValue(false));
}

TEST_F(DesktopNativeApiTest, OnlyPrefixedMethodsWithTheirArgumentsExist) {
    EXPECT_THROW(api->Call("lang"), NativeMethodError);
    EXPECT_THROW(Call("noSuchMethod"), NativeMethodError);
    EXPECT_THROW(Call("toast"), NativeMethodError);
    // The name exists, but a string is passed where an integer is expected; a wrong argument type
    // raises the same error as an unknown name or a missing argument.
    EXPECT_THROW(Call("onEventValue", {std::string("k"), std::string("5")}), NativeMethodError);
    EXPECT_THROW(NativeApi::FindClass("com.example.Missing"), NativeMethodError);
}

TEST_F(DesktopNativeApiTest, AnalyticsEventsAreJsonLines) {
    Call("onEvent", {std::string("share")});
    // Moves the fake clock from ...123 to ...128, so the second line shows that the time is taken
    // per event.
    clock.AdvanceMilliseconds(5);
    Call("onEventParam", {std::string("stage_unlock"), std::string("3")});
    Call("onEventValue", {std::string("loading_time"), std::int32_t{1500}});
    const auto lines = Lines(desktop->AnalyticsFile());
    ASSERT_EQ(lines.size(), 3u);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first, (nlohmann::json{{"time", 1'750'000'000'123}, {"kind", "event"}, {"key", "share"}}));
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["time"], 1'750'000'000'128);
    EXPECT_EQ(second["param"], "3");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["value"], 1500);
}

TEST_F(DesktopNativeApiTest, ErrorReportsAppendToTheReportFile) {
    Call("reportError", {std::string("NullReference\n  at Lane.Update")});
    Call("reportError", {std::string("second")});
    const auto lines = Lines(desktop->CrashReportPath());
    // Each report is a header, its text lines and one further line: 1 + 2 + 1 for the first and 1
    // + 1 + 1 for the second. That puts "second" at index 5.
    ASSERT_EQ(lines.size(), 7u);
    // The header is the fake clock's 1,750,000,000,123 ms written as UTC, milliseconds included.
    EXPECT_EQ(lines[0], "=== report 2025-06-15T15:06:40.123Z");
    EXPECT_EQ(lines[1], "NullReference");
    EXPECT_EQ(lines[2], "  at Lane.Update");
    EXPECT_EQ(lines[5], "second");
}

TEST_F(DesktopNativeApiTest, NetworkChangeCallsTheReceiverOncePerChange) {
    desktop->PollNetwork(0.0);
    desktop->SetNetworkOverride("none");
    desktop->PollNetwork(1.0); // closer than the poll interval: not looked at
    EXPECT_TRUE(delivered.empty());
    // The getter sees the new state at once, although no poll has announced it yet.
    EXPECT_EQ(Call("isNetworkAvailable"), NativeValue(false));
    desktop->PollNetwork(2.5);
    // The state is still "none" here, so a second look must not repeat the callback.
    desktop->PollNetwork(5.0);
    // Going from no network to ethernet changes availability, which is what the callback reports,
    // as the text "true".
    desktop->SetNetworkOverride("ethernet");
    desktop->PollNetwork(7.5);
    EXPECT_THAT(delivered, ::testing::ElementsAre(Delivered{"[Channel]", "networkStatusChanged", "false"},
                                                  Delivered{"[Channel]", "networkStatusChanged", "true"}));

    // Before "init" nothing is known yet: the first look learns the state and announces nothing.
    Platform::DesktopSettings fresh;
    fresh.dataDir = data.path / "fresh";
    fresh.networkOverride = "none";
    // Polls through the returned reference, since desktop still refers to the earlier instance.
    // The sink writes to the same vector, so an unchanged count of two shows that nothing was
    // announced.
    DesktopNativeApi::Install(fresh, [this](auto& o, auto& m, auto& a) {
        delivered.push_back({o, m, a});
    }).PollNetwork(100.0);
    EXPECT_EQ(delivered.size(), 2u);
}

TEST_F(DesktopNativeApiTest, CopyPutsTheTextOnTheClipboardAndShowsTheHint) {
    // Without a media layer a toast is a log line.
    std::vector<std::string> toasts;
    const auto token =
        Engine::EngineLog::Subscribe([&](Engine::LogLevel, const std::string& text, const std::string&) {
            if (text.starts_with("[Toast]")) toasts.push_back(text);
        });
    Call("copy", {std::string("before video"), std::string("Copied")});
    // The hint confirms a copy, so it must not appear when the copy could not be made.
    EXPECT_TRUE(toasts.empty()) << "no clipboard without the video subsystem";

    // The dummy driver lets SDL start its video subsystem, and with it a clipboard, on a machine
    // without a display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Call("copy", {std::string("INVITE42"), std::string("Copied")});
    EXPECT_EQ(Platform::Clipboard::GetText(), "INVITE42");
    Call("toast", {std::string("hello")});
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The subscriber refers to the local toasts vector, so it must be gone before the test
    // returns.
    Engine::EngineLog::Unsubscribe(token);
    EXPECT_THAT(toasts, ::testing::ElementsAre("[Toast]Copied", "[Toast]hello"));
}

} // namespace

namespace {

// Appends each message as name(argument) to the caller's vector, which it borrows by reference.
// The any_cast throws unless the argument is a std::string, so the tests also fix the type of what
// is delivered.
class Recorder : public Engine::Component {
public:
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void OnMessage(const std::string& name, const std::any& arg) override {
        log_.push_back(name + "(" + std::any_cast<std::string>(arg) + ")");
    }

private:
    std::vector<std::string>& log_;
};

TEST_F(DesktopNativeApiTest, InARuntimeTheNetworkIsWatchedEachFrameAndCallbacksReachTheObject) {
    Engine::Runtime runtime({data.path / "rt", data.path / "assets", &clock});
    std::vector<std::string> received;
    runtime.GetScene().CreateObject("[Channel]").AddComponent<Recorder>(received);
    Platform::DesktopSettings settings;
    settings.apiPrefix = "pv";
    settings.dataDir = data.path / "data";
    settings.networkOverride = "wifi";
    // Takes the place of the fixture's instance. SceneSink sends callbacks to the scene object
    // with the given name, here [Channel].
    auto& installed = DesktopNativeApi::Install(settings, DesktopNativeApi::SceneSink());
    NativeApi::FindClass(DesktopNativeApi::ClassName).Call("init");
    installed.AttachTo(runtime);

    runtime.Step(0.5f);
    installed.SetNetworkOverride("none");
    // Five frames of 0.5 s make 2.5 s, long enough for the next network poll to fall due.
    for (int i = 0; i < 5; ++i)
        runtime.Step(0.5f);
    EXPECT_EQ(runtime.GetApplication().InternetReachability(), Engine::NetworkReachability::NotReachable);
    EXPECT_THAT(received, ::testing::ElementsAre("networkStatusChanged(false)"));

    // The change back to wifi then has an event to deliver but nobody to receive it.
    runtime.GetScene().Destroy(*runtime.GetScene().Find("[Channel]"));
    installed.SetNetworkOverride("wifi");
    for (int i = 0; i < 5; ++i)
        runtime.Step(0.5f);
    EXPECT_EQ(received.size(), 1u) << "no receiver: the callback is dropped, not crashed on";
    // Done here because the API is attached to a runtime that is local to this test. TearDown
    // calls Uninstall a second time, so a repeated call has to be harmless.
    DesktopNativeApi::Uninstall();
}

} // namespace
