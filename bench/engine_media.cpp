// Media layer cost: one off-screen design-size frame (the lane stack's physics is in physics.cpp).
#include "support/MediaHarness.h"

#include "engine/art/SpriteBaker.h"
#include "engine/media/Media.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Engine;

namespace {

void BM_OffScreenFrame600Sprites60Labels(benchmark::State& state) {
    MediaTest::Harness rig(MediaOptions::Output::OffScreen);
    Scene& sc = rig.Sc();
    SceneObject& cam = sc.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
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
    rig.Rt().Step(1.0f / 60.0f); // first frame renders the label pictures
    for (auto _ : state)
        rig.Md().Render();
    state.counters["draws"] = static_cast<double>(rig.Md().LastDrawCount());
}
BENCHMARK(BM_OffScreenFrame600Sprites60Labels)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
