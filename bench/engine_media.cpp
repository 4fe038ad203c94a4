// Media layer cost: one off-screen design-size frame, and a frame of UI confetti over a window (the
// lane stack's physics is in physics.cpp).
#include "support/MediaHarness.h"
#include "support/counting/CountingAllocator.h"

#include "engine/art/SpriteBaker.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/media/Media.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Engine;

namespace {

// Only Render is timed: the scene is built and stepped once beforehand, and nothing moves between
// iterations, so each one draws the same picture.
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
        // 37 shares no factor with 100, nor 53 with 180, so the remainders scatter x over -5.0 to
        // 4.9 and y over -9.0 to 8.9 in steps of 0.1. The pair repeats only after 900 sprites, so
        // no two of the 600 coincide, and the layout is the same in every run.
        float x = -5.0f + static_cast<float>((i * 37) % 100) / 10.0f;
        float y = -9.0f + static_cast<float>((i * 53) % 180) / 10.0f;
        o.GetTransform().SetLocalPosition({x, y, 0});
        auto& sr = o.AddComponent<SpriteRenderer>();
        // The test for 60 has to come first, since its multiples are multiples of 10 too. The
        // split is 10 lanes, 50 balls and 540 skittles.
        sr.sprite = i % 60 == 0 ? lane : i % 10 == 0 ? ball : skittle;
        // Orders 0 to 6 cut across the three pictures, so sprites sharing a picture are not all
        // neighbours in the sorted order.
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
        // Three columns at x 200, 540 and 880. The integer division i / 3 gives rows 0 to 19, at y
        // 40 to 610. Rows are 30 apart but labels are 60 high, so adjacent rows overlap.
        o.GetTransform().SetLocalPosition(
            {200.0f + 340.0f * static_cast<float>(i % 3), 40.0f + 30.0f * (i / 3), 0});
        auto& l = o.AddComponent<Label>();
        l.fontSize = 36;
        // The number differs for each label (1000, 8919, 16838, ...), so no two labels share a
        // text.
        l.SetText("<color=#FFD700>$</color>" + std::to_string(1000 + i * 7919) + "<b>K</b>");
    }
    rig.Rt().Step(1.0f / 60.0f); // first frame renders the label pictures
    for (auto _ : state)
        rig.Md().Render();
    state.counters["draws"] = static_cast<double>(rig.Md().LastDrawCount());
}
BENCHMARK(BM_OffScreenFrame600Sprites60Labels)->Unit(benchmark::kMillisecond);

// A shaded window with looping confetti between the shade and the panel: the frame's cost and its
// heap allocations once the particle buffers are warm, for no confetti and for a screenful. The two
// allocation figures match when a particle costs no allocation.
void BM_OffScreenFrameUIConfetti(benchmark::State& state) {
    MediaTest::Harness rig(MediaOptions::Output::OffScreen);
    Scene& sc = rig.Sc();
    SceneObject& cam = sc.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    SceneObject& canvas = sc.CreateObject("Canvas");
    canvas.AddComponent<UICanvas>();
    canvas.AddComponent<UIRect>().Stretch();
    canvas.AddComponent<Image>().color = Color(0, 0, 0, 0.6f);
    // The argument is the total number of live particles wanted, shared by four effects: 400 gives
    // 100 each.
    const float perEffect = static_cast<float>(state.range(0)) / 4.0f;
    for (int i = 0; i < 4; ++i) {
        SceneObject& o = sc.CreateObject("Confetti", &canvas.GetTransform());
        o.AddComponent<UIRect>().size = {0, 0};
        ParticleSettings s;
        s.looping = s.prewarm = true;
        s.lifetimeMin = s.lifetimeMax = 2;
        // Live particles settle at rate times lifetime: 100 / 2 = 50 a second, each living 2 s,
        // keeps 100 alive. The divisor is that lifetime, so change both together.
        s.emissionRate = perEffect / 2;
        s.speedMin = 300;
        s.speedMax = 1200;
        s.drag = 2;
        s.gravity = 500;
        s.sizeMin = 30;
        s.sizeMax = 45;
        s.spinMin = -500;
        s.spinMax = 500;
        s.areaWidth = 700;
        s.areaHeight = 800;
        // Fixed seeds, 11 to 14, make runs repeatable while the four effects differ from each
        // other.
        s.seed = 11 + static_cast<std::uint32_t>(i);
        auto& effect = o.AddComponent<ParticleEffect>(s);
        effect.sprite =
            Art::RoundedBox("Piece", 24, 36, 4, Color(1, 0.3f + 0.2f * static_cast<float>(i), 0.4f));
    }
    SceneObject& panel = sc.CreateObject("Panel", &canvas.GetTransform());
    panel.AddComponent<UIRect>().size = {900, 1000};
    panel.AddComponent<Image>().sprite = Art::RoundedBox("Panel", 900, 1000, 40, Color(1, 0.95f, 0.85f));
    // 240 steps are 4 s of game time, two full particle lifetimes.
    for (int i = 0; i < 240; ++i) // warm: every buffer at its size
        rig.Rt().Step(1.0f / 60.0f);
    long long allocations = 0;
    std::size_t particles = 0;
    for (auto _ : state) {
        // The count is read right around Step, so allocations made elsewhere in the loop stay out
        // of the figure.
        const long long a0 = Counting::Allocations();
        rig.Rt().Step(1.0f / 60.0f);
        allocations += Counting::Allocations() - a0;
    }
    // Counted once, after the last frame, so this is the number alive at the end and not an
    // average.
    for (ParticleEffect* e : rig.Md().particles.Items())
        particles += e->Simulation().Particles().size();
    state.counters["particles"] = static_cast<double>(particles);
    // kAvgIterations divides the total by the iterations: 500 allocations over 250 frames would
    // show as 2.
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
// With 0 the four effects still exist but emit nothing, so the difference between the two runs is
// the cost of the particles themselves.
BENCHMARK(BM_OffScreenFrameUIConfetti)->Arg(0)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
