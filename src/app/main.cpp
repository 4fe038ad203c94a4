// pinvale: the game's executable.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EmbeddedServer.h"
#include "GameStartWatch.h"
#include "engine/DataFolderLock.h"
#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "engine/media/Media.h"
#include "framework/launch/AppConst.h"
#include "framework/launch/AppGlobal.h"
#include "game/AppInfoRedirection.h"
#include "game/AppProjectInfo.h"
#include "game/AppRedirection.h"
#include "game/MainLauncher.h"
#include "game/art/AppIcon.h"
#include "game/art/ArtSheet.h"
#include "game/dev/DevCommands.h"
#include "game/dev/ScriptRunner.h"
#include "game/scene/GameScene.h"
#include "platform/DataFolder.h"

namespace {

// Written by the signal handler, so it has the type the language allows there. The handler does
// nothing else; the platform events hook in main turns the flag into a quit request.
volatile std::sig_atomic_t stopSignal = 0;
constexpr float kGameStartTimeout = 30; // seconds of real time
// Differs from 1 for a failed run and 2 for bad options, so a caller can tell that the folder is
// taken.
constexpr int kFolderInUseExit = 3;

void OnStopSignal(int) {
    stopSignal = 1;
}

} // namespace

int main(int argc, char** argv) {
    // Taken first, so that option parsing and loading count in the start time GameStartWatch
    // reports.
    const auto mainStart = std::chrono::steady_clock::now();
    CLI::App cli{"Pinvale: an idle bowling game.", "pinvale"};
    cli.set_version_flag("--version", "pinvale " PINVALE_VERSION);
    bool headless = false;
    // -1 stands for no --frames, since the option itself refuses negative numbers. Each mode reads
    // it its own way: --list-paths takes 60, --screenshot one frame, and the last RunHeadless gets
    // -1 as it is.
    std::int64_t frames = -1;
    std::string dataDir;
    std::string assetsDir;
    std::string logLevel = "log";
    std::string settingsFile;
    cli.add_flag("--headless", headless, "Run the game without a window");
    cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    std::string screenshot;
    cli.add_option("--screenshot", screenshot,
                   "Render the frames off-screen and write the last one to FILE (PNG)");
    std::string artSheet;
    cli.add_option("--art-sheet", artSheet,
                   "Write every sprite of the game on one labelled PNG sheet, then exit");
    std::string appIcons;
    cli.add_option("--app-icons", appIcons,
                   "Write the desktop icon in every icon-theme size under DIR (DIR/NxN/apps/), then exit");
    cli.add_option("--data-dir", dataDir, "Writable data folder (default: the per-user data folder)");
    cli.add_option("--assets", assetsDir,
                   "Packaged data folder (default: assets/ next to the executable, else the source tree's)");
    cli.add_option("--settings", settingsFile,
                   "Deployment settings file (default: settings.toml in the assets)");
    std::string scriptFile;
    cli.add_option("--script", scriptFile,
                   "Run developer commands from FILE once the game has started (with --headless: as fast as "
                   "the machine steps)");
    bool realtime = false;
    cli.add_flag("--realtime", realtime,
                 "With --headless --script: step the game at the wall clock's pace, as a device plays");
    bool listPaths = false;
    cli.add_flag("--list-paths", listPaths,
                 "Print the object path of every button on screen --frames N (default 60) after the game "
                 "started, then exit");
    std::string serverUrl;
    std::string tlsCaFile;
    std::string exitOn;
    cli.add_option("--server", serverUrl,
                   "Game server URL (default: start the reference server in this process on 127.0.0.1)");
    cli.add_option("--tls-ca", tlsCaFile, "CA certificate (PEM) trusted for a \"wss:\" server");
    cli.add_option("--exit-on", exitOn, "End the run at an event: 0 when it happened, 1 after a time-out")
        ->check(CLI::IsMember({"game-start"}));
    cli.add_option("--log-level", logLevel, "Least severe log level written to stderr")
        ->check(CLI::IsMember({"log", "warning", "error", "none"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // Success is a kind of ParseError, so its handler has to stand first; otherwise --help
        // would end as a bad option with 2.
        return cli.exit(e); // --help, --version
    } catch (const CLI::ParseError& e) {
        std::cerr << "pinvale: " << e.what() << "\nRun 'pinvale --help' to see the options.\n";
        return 2;
    }

    // The keys must be the same names as the --log-level check allows: at() throws for a missing
    // one, and no handler surrounds it here.
    const std::map<std::string, std::optional<Engine::LogLevel>> levels{
        {"log", Engine::LogLevel::Log},
        {"warning", Engine::LogLevel::Warning},
        {"error", Engine::LogLevel::Error},
        {"none", std::nullopt}};
    Engine::EngineLog::SetStderrMinimum(levels.at(logLevel));
    // Both picture options may be given together. They finish before the data folder, its lock or
    // the runtime is touched, so they also work while a game is running.
    if (!artSheet.empty() || !appIcons.empty()) {
        try {
            if (!artSheet.empty()) ProjectApp::ArtSheet::Write(artSheet);
            if (!appIcons.empty()) ProjectApp::AppIcon::WriteThemeSizes(appIcons, "com.nuvotaro.pinvale");
        } catch (const std::exception& e) {
            std::cerr << "pinvale: " << e.what() << "\n";
            return 1;
        }
        return 0;
    }

    // Parsed before the runtime exists, so a mistake in the script ends the run without touching
    // the data folder.
    std::vector<ProjectApp::ScriptRunner::Command> script;
    if (!scriptFile.empty()) {
        try {
            script = ProjectApp::ScriptRunner::ParseFile(scriptFile);
        } catch (const std::invalid_argument& e) {
            // The message of a parse mistake is put right after the file name; other errors are
            // printed without it.
            std::cerr << "pinvale: " << scriptFile << ":" << e.what() << "\n";
            return ProjectApp::ScriptRunner::BadScriptExit;
        } catch (const std::exception& e) {
            std::cerr << "pinvale: " << e.what() << "\n";
            return ProjectApp::ScriptRunner::BadScriptExit;
        }
    }

    try {
        Engine::RuntimeOptions options;
        options.dataPath =
            dataDir.empty() ? Engine::Application::DefaultDataPath() : std::filesystem::path(dataDir);
        options.assetsPath =
            assetsDir.empty() ? Engine::Application::DefaultAssetsPath() : std::filesystem::path(assetsDir);
        // Nothing of a run could be kept: not the install id the account hangs on (every start
        // would be a new player), not the progress, not the game's own server's database.
        if (const std::string problem = Platform::DataFolder::Problem(options.dataPath); !problem.empty()) {
            std::cerr << "pinvale: your game cannot be saved: " << problem
                      << ".\nMake that folder writable or free some disk space, or keep the game in another "
                         "folder with --data-dir DIR.\n";
            return 1;
        }
        // Two games on one data folder would write one save over the other.
        std::string holder;
        // Held to the end of this block. It is declared before the runtime and so destroyed after
        // it, which keeps the folder locked while the runtime is torn down.
        const std::optional<Engine::DataFolderLock> folderLock =
            Engine::DataFolderLock::Take(options.dataPath, &holder);
        if (!folderLock) {
            std::cerr << "pinvale: another pinvale" << (holder.empty() ? "" : " (process " + holder + ")")
                      << " is running on the data folder " << options.dataPath.string()
                      << "; close it first, or give this one its own --data-dir\n";
            return kFolderInUseExit;
        }
        Engine::Runtime runtime(options);

        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
        // Looks at the flag from ordinary code, because a signal handler may do very little
        // itself.
        runtime.AddPlatformEventsHook([&runtime] {
            if (stopSignal) runtime.RequestQuit();
        });
        using Output = Engine::MediaOptions::Output;
        Engine::MediaOptions media;
        // --screenshot wins over --headless: with both, frames are still rendered off-screen.
        // Sound goes with a window alone.
        media.output = !screenshot.empty() ? Output::OffScreen : headless ? Output::None : Output::Window;
        media.audio = media.output == Output::Window;
        std::unique_ptr<Engine::Media> layer;
        try {
            layer = std::make_unique<Engine::Media>(runtime, media);
        } catch (const std::runtime_error& e) {
            // Without a window the game can go on headless. Other failures are passed on: an
            // off-screen run would have no picture to save, and None is already the fallback.
            if (media.output != Output::Window) throw;
            std::cerr << "pinvale: " << e.what() << "; running headless\n";
            media.output = Output::None;
            media.audio = false;
            layer = std::make_unique<Engine::Media>(runtime, media);
        }
        ProjectApp::AppProjectInfo::SettingsPath = settingsFile;
        // Declared after the runtime and the media layer, so its server is stopped before they are
        // destroyed, also when an exception leaves the block.
        std::unique_ptr<EmbeddedServer> embedded;
        if (serverUrl.empty()) {
            // Goes first because ConfigInternalVersion is read just below; if that still has no
            // value, the server gets an empty version.
            ProjectApp::AppRedirection::AppConst_Redirection(); // the packaged tables' version
            embedded = std::make_unique<EmbeddedServer>(
                runtime.GetApplication().AssetsPath(), runtime.GetApplication().DataPath(),
                Quillon::AppConst::ConfigInternalVersion.value_or(""));
            // From here on both cases look alike: serverUrl holds an address, given or local.
            serverUrl = embedded->Url();
        }
        ProjectApp::AppInfoRedirection::ServerUrlOverride = serverUrl;
        ProjectApp::AppInfoRedirection::TlsCaFileOverride = tlsCaFile;
        std::unique_ptr<GameStartWatch> watch;
        if (!exitOn.empty()) watch = std::make_unique<GameStartWatch>(runtime, kGameStartTimeout, mainStart);
        ProjectApp::MainLauncher::Main();
        ProjectApp::GameScene::Create(runtime.GetScene());
        if (!scriptFile.empty()) {
            auto& runner =
                runtime.GetScene().CreateObject("[Script]").AddComponent<ProjectApp::ScriptRunner>();
            runner.commands = std::move(script);
            // scriptFile outlives the runner, so a reference will do. _Exit skips destructors and
            // stream buffers, which is why cout is flushed by hand and cerr by endl.
            runner.onFailure = [&scriptFile](const std::string& message) {
                std::cerr << "pinvale: " << scriptFile << ":" << message << std::endl;
                // Leave at once: the normal shutdown would save the store of a failed run.
                std::cout.flush();
                std::_Exit(ProjectApp::ScriptRunner::BadScriptExit);
            };
            // A headless script does not use --frames, and returns from here. A script in a window
            // goes on to RunHeadless at the end, and one with --list-paths to the stepping below.
            if (headless && !listPaths) {
                if (realtime) {
                    runtime.RunHeadless(-1);
                    return 0;
                }
                // Each step is a fixed 1/60 s of game time however long it takes, so 600 steps are
                // ten seconds of play on any machine. The paths that step by hand call Shutdown
                // themselves.
                while (!runtime.GetApplication().QuitRequested())
                    runtime.Step(1.0f / 60.0f);
                runtime.Shutdown();
                return 0;
            }
        }
        // Has to follow Main, since the message dispatcher it listens on exists once the
        // application has started.
        if (watch) watch->WatchLogin();
        if (listPaths) {
            // Stepped as a headless script is; the frames count from the game's start (or from
            // the script runner's 10 s without a server).
            const Engine::Time& time = runtime.GetTime();
            while (!Quillon::AppGlobal::IsGameStart &&
                   time.realtimeSinceStartup < ProjectApp::ScriptRunner::StartWithoutServer)
                runtime.Step(1.0f / 60.0f);
            // --frames 0 lists the buttons at once; the default waits 60 steps, one second of game
            // time. A quit request ends the wait early, and the paths are still printed.
            const std::int64_t listFrames = frames < 0 ? 60 : frames;
            for (std::int64_t i = 0; i < listFrames && !runtime.GetApplication().QuitRequested(); ++i)
                runtime.Step(1.0f / 60.0f);
            std::cout << ProjectApp::DevCommands::ListPaths() << std::flush;
            runtime.Shutdown();
            return 0;
        }
        // At least one frame is stepped, or there would be nothing to save: -1 and 0 both give
        // one, and 90 gives 1.5 s of game time.
        if (!screenshot.empty()) {
            // Stepped at 60 frames a second of game time, as fast as the machine renders.
            for (std::int64_t i = 0; i < std::max<std::int64_t>(frames, 1); ++i)
                runtime.Step(1.0f / 60.0f);
            layer->SaveScreenshot(screenshot);
            runtime.Shutdown();
            return 0;
        }
        // The remaining runs come here: a window, with or without a script, and a plain headless
        // run. Despite the name, it drives the windowed game too.
        runtime.RunHeadless(frames);
        if (watch) {
            // The watch decides the result: a start that failed or timed out gives 1 and its
            // reason on stderr; a good one prints the report and falls through to 0.
            if (watch->ExitCode() != 0) {
                std::cerr << "pinvale: the game did not start: " << watch->Reason() << "\n";
                return watch->ExitCode();
            }
            std::cout << "pinvale: " << watch->Report() << "\n";
        }
    } catch (const std::exception& e) {
        Engine::EngineLog::Error(std::string("pinvale: ") + e.what());
        return 1;
    }
    return 0;
}
