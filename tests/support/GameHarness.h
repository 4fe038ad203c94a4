#pragma once
// The whole game scene on a stepped runtime with a fake clock and no window, over a fresh data
// folder (or the one a quit kept, for restarts). Leaves no framework, timer or translator state
// behind. The folder is named after the test and its process, so tests run side by side by ctest
// never share one.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "config/localisation/Translator.h"
#include "engine/Clock.h"
#include "engine/Runtime.h"
#include "engine/media/Media.h"
#include "framework/timer/TimerMgr.h"
#include "game/scene/GameScene.h"
#include "gameplay/GameController.h"
#include "gameplay/GameRandom.h"
#include "gameplay/LaneStackScroll.h"
#include "gameplay/Level.h"
#include "gameplay/MapController.h"
#include "platform/DesignAnalytics.h"
#include "platform/VelmoraSdk.h"
#include "services/PreferencesMgr.h"
#include "storage/OnAppQuit.h"
#include "storage/StorageKeys.h"
#include "ui/ads/AdsController.h"
#include "ui/ads/xAds.h"

namespace GameTest {

class GameHarness {
public:
    static constexpr float Frame = 1.0f / 60.0f;

    // `prepare` runs on the store before the scene exists (a saved game to start from). The
    // tutorial's speech windows stop game time, so a game starts with them seen unless
    // `speeches` asks for a new player's.
    explicit GameHarness(const std::string& name, bool fresh = true,
                         const std::function<void(Engine::KeyValueStore&)>& prepare = {},
                         bool speeches = false)
        : root(std::filesystem::temp_directory_path() /
               ("pinvale-game-" + name + "-" + std::to_string(::getpid()))) {
        if (fresh) std::filesystem::remove_all(root);
        ProjectApp::GameRandom::Seed(7);
        Engine::RuntimeOptions options{root / "data", Engine::Application::DefaultAssetsPath(), &clock};
        runtime = std::make_unique<Engine::Runtime>(options);
        Engine::MediaOptions media;
        media.output = Engine::MediaOptions::Output::None;
        layer = std::make_unique<Engine::Media>(*runtime, media);
        Quillon::TimerMgr::Instance()->Init();
        if (!speeches)
            for (int hint = 0; hint < 5; ++hint)
                runtime->Store().SetInt(Tolvix::Saves::StorageKeys::FullscreenTutorialShowed(hint), 1);
        if (prepare) prepare(runtime->Store());
        parts = ProjectApp::GameScene::Create(runtime->GetScene());
    }
    ~GameHarness() {
        layer.reset();
        runtime.reset();
        ProjectApp::AdsController::Reset();
        ProjectApp::xAds::Reset();
        Platform::VelmoraSdk::Reset();
        Platform::DesignAnalytics::Reset();
        if (ProjectApp::PreferencesMgr::HasInstance()) ProjectApp::PreferencesMgr::Instance().Dispose();
        Quillon::TimerMgr::IsAppQuit = false;
        Tolvix::Saves::OnAppQuit::Clear();
        ProjectApp::Translator::CurrentStrings = nullptr;
        ProjectApp::Translator::Instance = nullptr;
        std::error_code ec;
        if (!keepFolder) std::filesystem::remove_all(root, ec);
    }
    // Drops the runtime as a quit does (saving), keeping the data folder for the next harness.
    void Quit() {
        runtime->GetApplication().RaiseQuit();
        keepFolder = true;
    }

    Engine::Runtime& Rt() { return *runtime; }
    ProjectApp::GameController& Game() { return *parts.game; }
    ProjectApp::MapController& Map() { return *parts.map; }
    ProjectApp::Level& Lane(int n) { return *parts.map->AllLevels.at(static_cast<std::size_t>(n)); }
    // Scrolls the stack so that lane n is in the middle of the view.
    void Show(int n) {
        parts.stack->CenterOn(Lane(n).GetTransform().Position().y +
                              ProjectApp::MapController::LaneHeight / 2);
        runtime->Step(Frame);
    }
    void Seconds(float seconds, float frame = Frame) {
        const int frames = static_cast<int>(seconds / frame + 0.5f);
        for (int i = 0; i < frames; ++i)
            runtime->Step(frame);
    }

    std::filesystem::path root;
    Engine::FakeClock clock{1'700'000'000'000, 0};
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::Media> layer;
    ProjectApp::GameSceneParts parts;
    bool keepFolder = false;
};

} // namespace GameTest
