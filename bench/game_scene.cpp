// A frame of the whole game scene with 20 bought lanes at full speed and ten skittles: game logic
// and physics alone, and with the off-screen renderer; and what a knocked skittle allocates once
// the pools are warm.
#include <benchmark/benchmark.h>

#include "support/counting/CountingAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Runtime.h"
#include "engine/media/Media.h"
#include "framework/timer/TimerMgr.h"
#include "game/dev/ScriptedPlayer.h"
#include "game/scene/GameScene.h"
#include "gameplay/GameController.h"
#include "gameplay/GameRandom.h"
#include "gameplay/LaneStackScroll.h"
#include "gameplay/ObjectListPool.h"
#include "storage/OnAppQuit.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

class Game {
public:
    Game(Engine::MediaOptions::Output output, int lanes) {
        root = std::filesystem::temp_directory_path() / "pinvale-bench-game";
        std::filesystem::remove_all(root);
        ProjectApp::GameRandom::Seed(3);
        runtime = std::make_unique<Engine::Runtime>(
            Engine::RuntimeOptions{root / "data", Engine::Application::DefaultAssetsPath(), &clock});
        Engine::MediaOptions media;
        media.output = output;
        layer = std::make_unique<Engine::Media>(*runtime, media);
        Quillon::TimerMgr* timers = Quillon::TimerMgr::Instance();
        if (!timers) throw std::logic_error("no timer manager");
        timers->Init();
        // No lanes: a fresh install.
        Engine::KeyValueStore& store = runtime->Store();
        if (lanes > 0) store.SetInt("MaxOpenedLevel", lanes - 1);
        // Past the tutorial: its speech windows would stop the game being measured.
        for (int hint = 0; hint < 5; ++hint)
            store.SetInt("FullscreenTutorial_" + std::to_string(hint) + "_Showed", 1);
        // Already asked for a rating: its dialog would cover the frame being measured.
        store.SetInt("RateUsLevel", -1);
        for (int n = 0; n < lanes; ++n) {
            const std::string lane = "Level_" + std::to_string(n) + "_";
            store.SetInt(lane + "buyed", 1);
            store.SetInt(lane + "SpeedUpgrade", 200);
            store.SetInt(lane + "CountUpgrade", 10);
        }
        parts = ProjectApp::GameScene::Create(runtime->GetScene());
    }
    ~Game() {
        layer.reset();
        runtime.reset();
        // The next game of this process starts over, as a new process would.
        Quillon::TimerMgr::IsAppQuit = false;
        Tolvix::Saves::OnAppQuit::Clear();
        std::filesystem::remove_all(root);
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i)
            runtime->Step(Frame);
    }

    std::filesystem::path root;
    Engine::FakeClock clock{1'700'000'000'000, 0};
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::Media> layer;
    ProjectApp::GameSceneParts parts;
};

void Frames(benchmark::State& state, Engine::MediaOptions::Output output) {
    Game game(output, 20);
    // On screen: the bottom of the stack; off screen: the middle lanes, where the timers pay.
    if (state.range(0) == 1) game.parts.stack->CenterOn(10 * 4.25f);
    game.Steps(600);
    for (auto _ : state)
        game.Steps(1);
    state.counters["objects"] = static_cast<double>(game.runtime->GetScene().ObjectCount());
}

void GameFrameLogicAndPhysics(benchmark::State& state) {
    Frames(state, Engine::MediaOptions::Output::None);
}

void GameFrameRenderedOffScreen(benchmark::State& state) {
    Frames(state, Engine::MediaOptions::Output::OffScreen);
}

// The yardstick of the rendered frame in the same run: one full-screen pass over the frame's
// 1080 x 1920 pixels, as a clear writes it.
void FullScreenMemset(benchmark::State& state) {
    std::vector<std::uint32_t> frame(1080u * 1920u);
    std::uint8_t value = 0;
    for (auto _ : state) {
        std::memset(frame.data(), ++value, frame.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
}

// One lane, in view, knocking ten bowling pins a throw (a pin pays 1): allocations per pin, and
// objects the pools had to make, once warm. Any allocation at all fails the run.
void KnockedSkittleAllocations(benchmark::State& state) {
    Game game(Engine::MediaOptions::Output::None, 1);
    game.Steps(1200);
    for (auto _ : state) {
        const Quillon::BigInteger coins = game.parts.game->Coins;
        const std::size_t made = ProjectApp::ObjectListPoolStats::createCnt;
        const long long before = Counting::Allocations();
        game.Steps(600);
        const long long allocations = Counting::Allocations() - before;
        const double knocked =
            static_cast<double>(Quillon::BigInteger::ToInt64(game.parts.game->Coins - coins));
        state.counters["knocked"] = knocked;
        state.counters["allocs_per_skittle"] = knocked > 0 ? static_cast<double>(allocations) / knocked : 0;
        state.counters["pooled_objects_made"] =
            static_cast<double>(ProjectApp::ObjectListPoolStats::createCnt - made);
        if (knocked <= 0 || allocations != 0) {
            state.SkipWithError(knocked <= 0 ? "no skittle was knocked"
                                             : "a knocked skittle allocates once warm");
            break;
        }
    }
}

// One hour of game time by the scripted player, stepped as fast as the machine allows.
void HourOfPlay(benchmark::State& state) {
    for (auto _ : state) {
        Game game(Engine::MediaOptions::Output::None, 0);
        ProjectApp::ScriptedPlayer player;
        for (int tick = 0; tick < 4 * 3600; ++tick) {
            game.Steps(15);
            player.Play();
        }
        state.counters["level"] = game.parts.game->Level() + 1;
        state.counters["lanes"] = player.LanesBought();
    }
}

} // namespace

BENCHMARK(HourOfPlay)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(GameFrameLogicAndPhysics)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GameFrameRenderedOffScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FullScreenMemset)->Unit(benchmark::kMillisecond);
BENCHMARK(KnockedSkittleAllocations)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
