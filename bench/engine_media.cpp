// Media layer costs: one physics step of a full lane stack, and one off-screen design-size frame.
#include "engine/Clock.h"
#include "engine/Runtime.h"
#include "engine/art/SpriteBaker.h"
#include "engine/media/Media.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

using namespace Engine;

namespace {

struct Rig {
    std::filesystem::path root;
    FakeClock clock;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<Media> media;

    explicit Rig(MediaOptions::Output output) {
        root = std::filesystem::temp_directory_path() / ("pinvale_bench_media_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "assets");
        RuntimeOptions o;
        o.dataPath = root / "data";
        o.assetsPath = root / "assets";
        o.clock = &clock;
        runtime = std::make_unique<Runtime>(o);
        MediaOptions mo;
        mo.output = output;
        media = std::make_unique<Media>(*runtime, mo);
        SceneObject& cam = runtime->GetScene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
    }
    ~Rig() {
        runtime->Shutdown();
        media.reset();
        runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// 50 lanes, each a floor, a rolling kinematic ball and ten skittles; one runtime frame of exactly
// one fixed step.
void BuildLanes(Rig& rig) {
    Scene& sc = rig.runtime->GetScene();
    for (int lane = 0; lane < 50; ++lane) {
        float y = static_cast<float>(lane) * 3.0f;
        SceneObject& floor = sc.CreateObject("Floor");
        floor.GetTransform().SetLocalPosition({0, y, 0});
        floor.AddComponent<BoxCollider2D>().size = {10, 0.2f};
        for (int i = 0; i < 10; ++i) {
            SceneObject& sk = sc.CreateObject("Skittle");
            sk.GetTransform().SetLocalPosition(
                {1.0f + 0.35f * static_cast<float>(i % 4), y + 0.4f + 0.61f * (i / 4), 0});
            sk.AddComponent<RigidBody2D>();
            sk.AddComponent<BoxCollider2D>().size = {0.3f, 0.6f};
        }
        SceneObject& ball = sc.CreateObject("Ball");
        ball.GetTransform().SetLocalPosition({-4, y + 0.35f, 0});
        auto& rb = ball.AddComponent<RigidBody2D>(BodyType::Kinematic);
        rb.SetConstraints(FreezePositionY | FreezeRotation);
        ball.AddComponent<CircleCollider2D>().radius = 0.25f;
        rb.SetVelocity({4, 0});
    }
}

void BM_PhysicsStep50Lanes(benchmark::State& state) {
    std::unique_ptr<Rig> rig;
    int steps = 0;
    for (auto _ : state) {
        // Each run covers the ball's whole pass through its skittles, then starts afresh.
        if (!rig || steps == 150) {
            state.PauseTiming();
            rig.reset();
            rig = std::make_unique<Rig>(MediaOptions::Output::None);
            BuildLanes(*rig);
            rig->runtime->Step(0.0f);
            steps = 0;
            state.ResumeTiming();
        }
        rig->runtime->Step(0.02f);
        ++steps;
    }
}
BENCHMARK(BM_PhysicsStep50Lanes)->Unit(benchmark::kMicrosecond);

void BM_OffScreenFrame600Sprites60Labels(benchmark::State& state) {
    Rig rig(MediaOptions::Output::OffScreen);
    Scene& sc = rig.runtime->GetScene();
    SpritePtr skittle = Art::RoundedBox("Skittle", 40, 80, 12, Color(1, 1, 1), Color(0.8f, 0.1f, 0.1f), 4);
    SpritePtr ball = Art::Ball("Ball", 60, Color(0.6f, 0.8f, 1), Color(0.1f, 0.2f, 0.6f));
    SpritePtr lane = Art::RoundedBox("Lane", 1000, 40, 8, Color(0.5f, 0.4f, 0.3f));
    for (int i = 0; i < 600; ++i) {
        SceneObject& o = sc.CreateObject("Sprite");
        float x = -5.0f + static_cast<float>((i * 37) % 100) / 10.0f;
        float y = -9.0f + static_cast<float>((i * 53) % 180) / 10.0f;
        o.GetTransform().SetLocalPosition({x, y, 0});
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.sprite = i % 60 == 0 ? lane : i % 10 == 0 ? ball : skittle;
        sr.sortingOrder = i % 7;
    }
    SceneObject& canvas = sc.CreateObject("Canvas");
    canvas.AddComponent<UICanvas>();
    canvas.AddComponent<UIRect>().Stretch();
    for (int i = 0; i < 60; ++i) {
        SceneObject& o = sc.CreateObject("Label", &canvas.GetTransform());
        auto& r = o.AddComponent<UIRect>();
        r.anchorMin = r.anchorMax = {0, 0};
        r.size = {300, 60};
        o.GetTransform().SetLocalPosition(
            {200.0f + 340.0f * static_cast<float>(i % 3), 40.0f + 30.0f * (i / 3), 0});
        auto& l = o.AddComponent<Label>();
        l.fontSize = 36;
        l.SetText("<color=#FFD700>$</color>" + std::to_string(1000 + i * 7919) + "<b>K</b>");
    }
    rig.runtime->Step(1.0f / 60.0f); // first frame renders the label pictures
    for (auto _ : state)
        rig.media->Render();
    state.counters["draws"] = static_cast<double>(rig.media->LastDrawCount());
}
BENCHMARK(BM_OffScreenFrame600Sprites60Labels)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
