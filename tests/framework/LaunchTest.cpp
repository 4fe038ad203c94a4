/*
 * Runs the app's real start-up inside the fixture's runtime and checks what it leaves behind: log
 * order, constants, managers, scene roots and stored values. Most tests call Launch, which
 * prepares assets and a native side before entering MainLauncher, and then drive the app by
 * stepping frames or raising application events. Others feed the app info parser directly or
 * restart the app. Time passes only when a test steps the runtime or moves clock_, so delayed and
 * queued work can be observed just before and just after it happens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <unistd.h>

#include "FrameworkFixture.h"
#include "appmsg/CtrlMsg.h"
#include "channel/ChannelMgr.h"
#include "framework/Exceptions.h"
#include "framework/config/ConfigDocumentCodec.h"
#include "framework/config/ConfigMgr.h"
#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/AppMsg.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/dispatcher/DispatcherMgr.h"
#include "framework/dispatcher/MainThreadDispatcher.h"
#include "framework/dispatcher/MainThreadMsg.h"
#include "framework/launch/App.h"
#include "framework/launch/AppConst.h"
#include "framework/launch/AppInfoConst.h"
#include "framework/launch/AppInfoParser.h"
#include "framework/launch/AppObjConst.h"
#include "framework/launch/VersionMgr.h"
#include "framework/log/LogMgr.h"
#include "framework/module/GlobalMgr.h"
#include "framework/module/ModuleMgr.h"
#include "framework/time/DateTimeMgr.h"
#include "framework/timer/RoutineMgr.h"
#include "framework/timer/TickUpdateMgr.h"
#include "framework/timer/TimerMgr.h"
#include "game/AppProjectInfo.h"
#include "game/MainLauncher.h"
#include "game/ProjectApplication.h"
#include "net/HttpMgr.h"
#include "net/WSNetMgr.h"
#include "platform/DesktopNativeApi.h"
#include "resources/BundleMgr.h"
#include "resources/ResMgr.h"
#include "services/PreferencesMgr.h"

#include <fstream>
#include <iterator>

using namespace FrameworkTest;
using Engine::LogLevel;
using Quillon::Delegate;

namespace {

class LaunchTest : public FrameworkFixture {
protected:
    // Runs before the base class destructor, so the native side is uninstalled while the runtime
    // still exists. Tests that never installed one pass through here too.
    ~LaunchTest() override { Platform::DesktopNativeApi::Uninstall(); }
    // Everything the start-up reads has to be in place before Main: the settings, the
    // configuration document and the native side. Main is called without a step, so work queued
    // for a later frame is still waiting when this returns.
    void Launch() {
        WriteLaunchAssets();
        // The packaged tables in the fixture's key, and a native side without network: the start-up
        // ends with a login connection, which these tests leave out.
        std::ifstream tables(std::filesystem::path(PINVALE_SOURCE_ASSETS) / "config" / "config.json");
        const std::string text((std::istreambuf_iterator<char>(tables)), std::istreambuf_iterator<char>());
        // The document is encoded with the same key pair that WriteLaunchAssets puts into the
        // settings. If one side changes, the other must follow, or the start-up cannot decode its
        // configuration. The file name is also what the test below expects as the internal
        // configuration version.
        WriteAsset("Data/Config/20200311155432.bytes",
                   Quillon::ConfigDocumentCodec::Encode(text, "0123456789abcdef", "fedcba9876543210"));
        Platform::DesktopSettings settings;
        settings.apiPrefix = "pinvale";
        settings.dataDir = dataPath_;
        settings.networkOverride = "none";
        // What a release build's native side says, whatever this build is: the start-up then
        // turns the framework's debug flag off.
        settings.debugBuild = false;
        Platform::DesktopNativeApi::Install(settings, Platform::DesktopNativeApi::SceneSink());
        ProjectApp::MainLauncher::Main();
    }
    std::vector<std::string> InfoLines() const { return log_.Lines(LogLevel::Log); }
};

TEST_F(LaunchTest, StartUpRunsInOrderThroughStartUpEnd) {
    Launch();
    const std::vector<std::string> expectedInOrder = {
        "[EngineLauncher]Awake Time:0", "[EngineLauncher]ParseAppInfo Time:0",
        "[AppMain]Main Time:0",         "[Application]Init",
        "[Application]Enable",          "[GlobalMgr]StartUp Start",
        "[GlobalMgr]StartUp End"};
    // One copy is kept for the whole search, because InfoLines returns a new vector on each call
    // and the iterators must belong to the same one.
    const std::vector<std::string> lines = InfoLines();
    auto at = lines.begin();
    for (const std::string& expected : expectedInOrder) {
        // Each search starts where the last one ended, so other log lines may lie between the
        // expected ones but their order must hold. The assertion ends the test on the first miss,
        // before the next search would start from the end.
        at = std::find(at, lines.end(), expected);
        ASSERT_NE(at, lines.end()) << "missing or out of order: " << expected;
    }
    EXPECT_TRUE(log_.Has(LogLevel::Log, "[AppInfo]AppInfo:\n" + DefaultAppInfo()));
    // The key values are settings, and never reach the log.
    for (const std::string& line : InfoLines()) {
        EXPECT_EQ(line.find(ProjectApp::AppProjectInfo::AESKey), std::string::npos) << line;
        EXPECT_EQ(line.find(ProjectApp::AppProjectInfo::AESIVector), std::string::npos) << line;
    }

    EXPECT_EQ(ProjectApp::AppProjectInfo::PackageName, "com.nuvotaro.pinvale");
    EXPECT_EQ(Quillon::AppConst::PackageName, "com.nuvotaro.pinvale");
    EXPECT_EQ(Quillon::AppConst::ConfigInternalVersion, "20200311155432");
    EXPECT_EQ(Quillon::AppConst::AppVersions, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(Quillon::AppConst::IsReleaseApp);

    // The vectors are compared by address and position, so a manager that is missing, added or
    // registered in another order fails the test. Adding a manager to the start-up means adding it
    // here at the same place.
    const auto& mgrs = Quillon::GlobalMgr::Instance().Managers();
    const std::vector<Quillon::IMgr*> expectedMgrs = {
        &Quillon::BundleMgr::Instance(),        &Quillon::ConfigMgr::Instance(),
        &Quillon::DateTimeMgr::Instance(),      &Quillon::DispatcherMgr::Instance(),
        &Quillon::LogMgr::Instance(),           &Quillon::ModuleMgr::Instance(),
        &Quillon::ResMgr::Instance(),           &Quillon::VersionMgr::Instance(),
        &Quillon::WSNetMgr::Instance(),         Quillon::RoutineMgr::Instance(),
        Quillon::HttpMgr::Instance(),           Quillon::TickUpdateMgr::Instance(),
        Quillon::TimerMgr::Instance(),          &ProjectApp::ChannelMgr::Instance(),
        &ProjectApp::PreferencesMgr::Instance()};
    EXPECT_EQ(mgrs, expectedMgrs);

    // Scene-object managers under "[EngineSingleton]/[Manager]", the global timers below them.
    Engine::SceneObject* singletons = Quillon::AppObjConst::EngineSingletonGo.get();
    ASSERT_NE(singletons, nullptr);
    // The path is followed from the singleton root downwards. The timer found there must be the
    // very object that TimerMgr hands out, not just another Timer component.
    Engine::Transform* timers = singletons->GetTransform().Find("[Manager]/TimerMgr/Timers");
    ASSERT_NE(timers, nullptr);
    EXPECT_EQ(timers->Object().GetComponent<Quillon::Timer>(), Quillon::TimerMgr::Instance()->GlobalTimer());
    EXPECT_EQ(RootNames(),
              (std::vector<std::string>{"[Launcher]", "[Application]", "[EngineSingleton]", "[Channel]"}));
}

TEST_F(LaunchTest, AppInfoErrorsStopTheLaunch) {
    struct Case {
        const char* name;
        const char* json; // nullptr: no asset at all
    };
    const Case cases[] = {
        {"missing asset", nullptr},
        {"malformed", R"({"AppName": "x", )"},
        {"wrong type",
         R"({"AppName":"x","ChannelType":"1","ChannelName":"c","IsRelease":true,"AppVersion":"1.0.0","BundleVersionCode":1})"},
        {"missing key",
         R"({"AppName":"x","ChannelType":1,"ChannelName":"c","IsRelease":true,"AppVersion":"1.0.0"})"},
        {"not an object", "[1, 2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the folder first keeps one case's document from serving the next, and gives the
        // case without a document a really missing asset. The last case leaves its array on disk,
        // and that is what the launcher call after the loop trips over.
        std::filesystem::remove_all(assetsPath_ / "Resources" / "Preset");
        if (c.json) WriteAsset("Preset/VersionMgr/AppInfo.json", c.json);
        EXPECT_THROW(QuillonPlugin::AppInfoParser::InitAppInfoConst(), Quillon::Exception);
    }
    // Through the launcher the error reaches the start-up's caller and the application is never made.
    EXPECT_THROW(ProjectApp::MainLauncher::Main(), Quillon::Exception);
    EXPECT_EQ(Sc().Find("[Application]"), nullptr);
}

TEST_F(LaunchTest, NativeBuildFlagReplacesPackagedChannelType) {
    struct Case {
        bool nativeDebug;
        QuillonPlugin::ChannelType expected;
    };
    for (const Case c : {Case{false, QuillonPlugin::ChannelType::NetRelease},
                         Case{true, QuillonPlugin::ChannelType::LocalDebug}}) {
        // Parsing again in each round puts the packaged channel type back, so the second case does
        // not start from the result of the first. The assertion makes sure of this before the
        // native flag is applied.
        QuillonPlugin::AppInfoParser::Parse(DefaultAppInfo()); // says NetCheck
        ASSERT_EQ(QuillonPlugin::AppInfoConst::ChannelType, QuillonPlugin::ChannelType::NetCheck);
        // The flag is given before VersionMgr and AfterInit run, and the result is read after
        // them. The packaged value is the same in both rounds, so the difference between
        // NetRelease and LocalDebug comes from the flag alone.
        Quillon::AppConst::ApplyNativeDebugFlag(c.nativeDebug);
        Quillon::VersionMgr::Instance().Init();
        Quillon::AppConst::AfterInit();
        EXPECT_EQ(Quillon::AppConst::ChannelType, c.expected);
        EXPECT_EQ(Quillon::AppConst::IsDebugVersion, c.nativeDebug);
    }
}

// Splitting keeps empty pieces, so "1..2" still has three parts and the later numbers keep their
// positions. The three getters turn the first, second and third part into a number, and joining
// gives the original text back.
TEST(VersionMgrTest, SplitsAndJoinsVersions) {
    const auto parts = Quillon::VersionMgr::Split("1.2.3");
    EXPECT_EQ(parts, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Quillon::VersionMgr::GetMainVersion(parts), 1);
    EXPECT_EQ(Quillon::VersionMgr::GetSubVersion(parts), 2);
    EXPECT_EQ(Quillon::VersionMgr::GetSmallVersion(parts), 3);
    EXPECT_EQ(Quillon::VersionMgr::GetVersionJoinText(parts), "1.2.3");
    EXPECT_EQ(Quillon::VersionMgr::Split("1..2"), (std::vector<std::string>{"1", "", "2"}));
}

TEST_F(LaunchTest, FirstStartIsNewInstallLaterStartsAreNot) {
    Launch();
    EXPECT_TRUE(ProjectApp::ProjectApplication::Instance()->isNewInstall);
    // The first start leaves a 1 under this key. It does not mean that the install is new: the
    // later start over the same stored data reports false.
    EXPECT_EQ(Rt().Store().GetInt("isNewInstall"), 1);
    Quillon::App::Restart();
    Step(3);
    EXPECT_TRUE(ProjectApp::ProjectApplication::Instance()->isNewInstall); // Init does not run again
    // The value has to be saved before the runtime is dropped, since the new runtime knows only
    // what is in the data folder. Main is then enough for the second start: the assets and the
    // native side from Launch are still in place.
    Rt().Store().Save();
    RestartRuntime();
    ProjectApp::MainLauncher::Main();
    EXPECT_FALSE(ProjectApp::ProjectApplication::Instance()->isNewInstall);
}

TEST_F(LaunchTest, RestartTwiceKeepsPersistentRootsAndDoesNotDoubleListeners) {
    WriteLaunchAssets();
    // Has to follow WriteLaunchAssets, because it replaces the settings with those that fit the
    // packaged document.
    UsePackagedTables();
    ProjectApp::MainLauncher::Main();
    // The two objects show both sides of a restart: Level is a root of its own and must be gone
    // from the root names, while Child hangs below the application object and must survive.
    Sc().CreateObject("Level");
    Engine::SceneObject& child =
        Sc().CreateObject("Child", &Quillon::AppObjConst::ApplicationGo->GetTransform());
    // Handles are used because a restart may destroy the objects: a handle can still be asked
    // whether its object is alive, where a plain reference would dangle.
    Engine::Handle<Engine::SceneObject> kept = child.GetHandle();
    Engine::Handle<Engine::SceneObject> oldSingletons = Quillon::AppObjConst::EngineSingletonGo;

    Quillon::App::Restart();
    Step(3);
    Quillon::App::Restart();
    Step(3);

    ProjectApp::ProjectApplication* app = ProjectApp::ProjectApplication::Instance();
    EXPECT_EQ(app->RestartCount(), 2);
    EXPECT_TRUE(app->IsRestart());
    EXPECT_TRUE(kept.alive());
    EXPECT_FALSE(oldSingletons.alive());
    EXPECT_EQ(RootNames(),
              (std::vector<std::string>{"[Launcher]", "[Application]", "[EngineSingleton]", "[Channel]"}));
    // One launch and two restarts make three start-ups, while the application object persists and
    // is initialised once.
    EXPECT_EQ(log_.Count(LogLevel::Log, "[GlobalMgr]StartUp End"), 3);
    EXPECT_EQ(log_.Count(LogLevel::Log, "[Application]Init"), 1);

    int gameStarts = 0;
    Quillon::CtrlDispatcher::Instance().AddListener(
        ProjectApp::CtrlMsg::Game_Start,
        Quillon::CtrlDispatcher::OnEvent::From([&](const std::any&) { ++gameStarts; }));
    // Each start-up registers its listeners again. Had those of the earlier ones stayed, this one
    // message would start the game three times instead of once.
    Quillon::CtrlDispatcher::Instance().Dispatch(ProjectApp::CtrlMsg::Preferences_Inited);
    EXPECT_EQ(gameStarts, 1);
}

TEST_F(LaunchTest, LeavingEventsAreImmediateReturningEventsWaitForTheNextFrame) {
    Launch();
    std::vector<std::string> seen;
    auto record = [&](const char* name) {
        // The name is captured by value because the listener outlives this call, while seen is
        // shared by all four listeners. The cast throws if an event carries anything but a bool,
        // so the payload type is checked as well.
        return Quillon::AppDispatcher::OnEvent::From([&seen, name](const std::any& p) {
            seen.push_back(std::string(name) + (std::any_cast<bool>(p) ? "=true" : "=false"));
        });
    };
    Quillon::AppDispatcher::Instance().AddListener(Quillon::AppMsg::App_Focus_False, record("focusFalse"));
    Quillon::AppDispatcher::Instance().AddListener(Quillon::AppMsg::App_Pause_True, record("pauseTrue"));
    Quillon::MainThreadDispatcher* mainThread = Quillon::MainThreadDispatcher::Instance();
    mainThread->AddListener(Quillon::MainThreadMsg::App_Focus_True, record("focusTrue"));
    mainThread->AddListener(Quillon::MainThreadMsg::App_Pause_False, record("pauseFalse"));

    // Moves the clock away from the launch time, so the recorded moment of losing focus cannot
    // match by being left over from start-up.
    clock_.AdvanceSeconds(30);
    Rt().GetApplication().RaiseFocus(false);
    Rt().GetApplication().RaisePause(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"focusFalse=false", "pauseTrue=true"}));
    EXPECT_EQ(ProjectApp::ProjectApplication::Instance()->LastFocusFlaseTime(),
              Quillon::DateTimeMgr::Instance().GetServerCurrTimestamp());

    Rt().GetApplication().RaiseFocus(true);
    Rt().GetApplication().RaisePause(false);
    // Still two entries: the returning events have been raised but are waiting in the main thread
    // dispatcher. The next step delivers them in the order they were raised.
    EXPECT_EQ(seen.size(), 2u);
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"focusFalse=false", "pauseTrue=true", "focusTrue=true",
                                              "pauseFalse=false"}));
    EXPECT_TRUE(log_.Has(LogLevel::Log, "[Application]OnApplicationFocus:False"));
    EXPECT_TRUE(log_.Has(LogLevel::Log, "[Application]OnApplicationPause:True"));
}

// Quit is once per process, so it is tried in a child process.
TEST_F(LaunchTest, NothingIsMadeAgainAfterQuit) {
    Launch();
    // The child process starts with a copy of the launched app, so its quit does not touch this
    // process. Destroying the application object and stepping once makes sure it is really gone
    // before the instances are asked for; both must stay null instead of being created anew. The
    // answer travels back as the exit code, and _exit leaves without running static destructors.
    EXPECT_EXIT(
        {
            Rt().GetApplication().RaiseQuit();
            Engine::Destroy(*Quillon::AppObjConst::ApplicationGo);
            Step();
            const bool none = ProjectApp::ProjectApplication::Instance() == nullptr &&
                              Quillon::TimerMgr::Instance() == nullptr && Quillon::FApplication::IsAppQuit();
            ::_exit(none ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(LaunchTest, DelayedLoadingMessagesGoThroughTheGlobalSimpleTimer) {
    Launch();
    int hidden = 0;
    Quillon::AppDispatcher::Instance().AddListener(
        Quillon::AppMsg::UI_HideLoadingUI,
        Quillon::AppDispatcher::OnEvent::From([&](const std::any&) { ++hidden; }));
    Quillon::App::HideLoadingUI(true);
    Quillon::App::HideLoadingUI(true); // replaces the waiting one
    // Four steps make 0.4 seconds and the message has not come; two more make 0.6 and it has. The
    // count is then 1, not 2, because the second request took the place of the first.
    Step(4, 0.1f);
    EXPECT_EQ(hidden, 0);
    Step(2, 0.1f);
    EXPECT_EQ(hidden, 1);
    // Without the delay the message is sent inside the call, so no step is needed before the count
    // is checked.
    Quillon::App::HideLoadingUI(false);
    EXPECT_EQ(hidden, 2);
}

} // namespace
