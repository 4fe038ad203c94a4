/*
 * Checks engine calculations directly, with no scene around them: easing curves, shake offsets,
 * particle flight, music mixing and the filtering of physics contacts. The simulated parts are
 * advanced by hand in small fixed time steps, so expected values can be worked out from the step
 * count. For physics, Owner supplies a layer and MakeBox ties it to a body's fixture. After a
 * step, the contact records name the owners that met, and the test compares those by address.
 */
#include "engine/anim/Easing.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/effects/ParticleSim.h"
#include "engine/effects/ShakeMath.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

TEST(Easing, EndpointsAndShapes) {
    for (Ease e : {Ease::Default, Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad}) {
        EXPECT_FLOAT_EQ(Evaluate(e, 0), 0);
        EXPECT_FLOAT_EQ(Evaluate(e, 1), 1);
        EXPECT_FLOAT_EQ(Evaluate(e, 2), 1);
    }
    // Halfway, t * t gives 0.25 and its mirror 1 - (1 - t)^2 gives 0.75. The in-out curve at a
    // quarter is 2 * 0.25^2 = 0.125.
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
    // From 350 to 10 the short way is 20 degrees forward, so halfway is 360; the result is not
    // wrapped back to 0.
    EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);
}

TEST(Shake, SeveralShakesAddAndTheOffsetReturnsToZero) {
    ShakeMixer mixer;
    mixer.Add(5, 5, 0.1f, 0.1f);
    mixer.Add(2, 10, 0.0f, 0.5f);
    float maxAbs = 0;
    ShakeOffset o;
    for (int i = 0; i < 20; ++i) {
        o = mixer.Update(0.02f);
        // The peak is kept over the whole run because a single sample of a shake may happen to lie
        // near zero.
        maxAbs = std::max(maxAbs, std::abs(o.x) + std::abs(o.y));
    }
    EXPECT_GT(maxAbs, 0.0f);
    EXPECT_EQ(mixer.Active(), 1u); // the short one has ended
    for (int i = 0; i < 20; ++i)
        o = mixer.Update(0.02f);
    EXPECT_EQ(mixer.Active(), 0u);
    // Compared exactly, since any leftover offset would leave the shaken object displaced for
    // good.
    EXPECT_EQ(o.x, 0.0f);
    EXPECT_EQ(o.y, 0.0f);
    EXPECT_EQ(o.rotation, 0.0f);
}

TEST(Particles, BurstLivesItsLifetimeAndLoopingPrewarmStartsFull) {
    ParticleSettings s;
    s.bursts = {{0, 30}};
    s.duration = 0.1f;
    s.lifetimeMin = s.lifetimeMax = 0.5f;
    s.startColor = Color(1, 0, 0, 1);
    s.endColor = Color(1, 0, 0, 0);
    s.endSize = 0;
    ParticleSim burst(s);
    burst.Play();
    burst.Step(0.02f);
    ASSERT_EQ(burst.Particles().size(), 30u);
    // Half of the 0.5 lifetime, so alpha and size are halfway to 0. The 0.01 tolerance also
    // requires that the step which emitted the burst hardly aged it: an age of 0.27 would give
    // alpha 0.46.
    burst.Step(0.25f);
    EXPECT_NEAR(burst.ColorOf(burst.Particles()[0]).a, 0.5f, 0.01f);
    EXPECT_NEAR(burst.SizeOf(burst.Particles()[0]), burst.Particles()[0].size * 0.5f, 1e-4f);
    for (int i = 0; i < 20; ++i)
        burst.Step(0.02f);
    EXPECT_FALSE(burst.IsAlive());

    ParticleSettings loop;
    loop.looping = loop.prewarm = true;
    loop.emissionRate = 20;
    loop.lifetimeMin = loop.lifetimeMax = 2;
    loop.duration = 1;
    ParticleSim warm(loop);
    warm.Play();
    // Read straight after Play with no Step, so the prewarm has to happen inside Play. One
    // duration of 1 at rate 20 emits about 20 particles, and none outlives its 2 seconds by then.
    EXPECT_GE(warm.Particles().size(), 18u);
    warm.Stop(true);
    EXPECT_TRUE(warm.Particles().empty());
}

TEST(Particles, DragSpinFlipsAndStartAreaShapeTheFlight) {
    ParticleSettings s;
    s.bursts = {{0, 50}};
    s.duration = 0.1f;
    s.lifetimeMin = s.lifetimeMax = 10;
    s.speedMin = s.speedMax = 100;
    s.direction = 0;
    s.spread = 0;
    s.drag = 2;
    s.spinMin = s.spinMax = 90;
    s.areaWidth = 40;
    s.areaHeight = 20;
    s.flipsMin = s.flipsMax = 1.5f;
    ParticleSim sim(s);
    sim.Play();
    // A tiny step emits the burst while moving it only about 100 * 0.0001 = 0.01, so these
    // positions still show the start area of 40 by 20, centred on 0.
    sim.Step(1e-4f);
    ASSERT_EQ(sim.Particles().size(), 50u);
    // A copy, because later steps change the particles. Matching by index works as the lifetime of
    // 10 outlasts the run.
    const std::vector<Particle> start = sim.Particles();
    bool spreadX = false, turned = false;
    for (const Particle& p : start) {
        EXPECT_LE(std::abs(p.x), 20.1f);
        EXPECT_LE(std::abs(p.y), 10.1f);
        spreadX |= std::abs(p.x - start[0].x) > 1;
        turned |= std::abs(p.rotation - start[0].rotation) > 1;
    }
    EXPECT_TRUE(spreadX) << "all started on one spot";
    EXPECT_TRUE(turned) << "all started at one angle";
    for (int i = 0; i < 50; ++i)
        sim.Step(0.02f);
    for (std::size_t i = 0; i < start.size(); ++i) {
        const Particle& p = sim.Particles()[i];
        EXPECT_NEAR(p.vx, 100 * std::exp(-2.0f), 0.1f); // the speed decays by the drag
        // Distance under drag is speed / drag * (1 - e^(-drag * t)), here about 43.2 after one
        // second; the tolerance covers the stepwise integration. Spin and flips are not slowed by
        // drag.
        EXPECT_NEAR(p.x - start[i].x, 50 * (1 - std::exp(-2.0f)), 1.5f);
        EXPECT_EQ(p.y, start[i].y);
        EXPECT_NEAR(p.rotation - start[i].rotation, 90, 0.01f);
        EXPECT_NEAR(p.flip - start[i].flip, 1.5f, 1e-3f);
    }
    // Facing the screen, edge-on, and a piece that never turns over.
    struct Facing {
        float flip, flips, width;
    };
    // Edge-on keeps a width of 0.2 instead of vanishing, and with flips at 0 the flip value is
    // ignored.
    for (const Facing f : {Facing{0, 1, 1}, Facing{0.5f, 1, 0.2f}, Facing{1, 1, 1}, Facing{0.5f, 0, 1}}) {
        Particle p;
        p.flip = f.flip;
        p.flips = f.flips;
        EXPECT_NEAR(ParticleSim::FacingOf(p), f.width, 1e-4f) << f.flip << " " << f.flips;
    }
}

TEST(Music, LoopIsAudibleAndPausedMixIsSilent) {
    MusicPlayer player(false);
    ASSERT_GT(player.Loop().Frames(), 44100u);
    // Two samples per frame, so 1024 frames fill 2048 values.
    std::vector<std::int16_t> buf(2048);
    player.Mix(buf.data(), 1024);
    EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](auto v) { return v == 0; }));
    player.Play();
    player.Mix(buf.data(), 1024);
    EXPECT_TRUE(std::any_of(buf.begin(), buf.end(), [](auto v) { return v != 0; }));
}

namespace {

struct Owner : Lifetime, PhysicsShapeOwner {
    int layer = 0;
    int PhysicsLayer() const override { return layer; }
    std::shared_ptr<const bool> LifeToken() const override { return Lifetime::LifeToken(); }
};

// hw and hh are half extents. The local shape may go out of scope because CreateFixture clones it,
// and the world owns the returned body.
b2Body* MakeBox(PhysicsWorld& w, Owner& o, b2BodyType type, float x, float y, float hw, float hh) {
    b2BodyDef bd;
    bd.type = type;
    bd.position = {x, y};
    b2Body* b = w.World().CreateBody(&bd);
    b2PolygonShape shape;
    shape.SetAsBox(hw, hh);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&o);
    b->CreateFixture(&fd);
    return b;
}

} // namespace

TEST(PhysicsWorld, LayerMatrixPairIgnoresAndSingleContactPerPair) {
    PhysicsWorld w;
    w.SetLayerName(9, "SkittlesLayer_0");
    EXPECT_EQ(w.NameToLayer("SkittlesLayer_0"), 9);
    EXPECT_EQ(w.NameToLayer("nope"), -1);
    // Layers run from 0 to 31, so 32 is the first one refused.
    EXPECT_THROW(w.IgnoreLayerCollision(0, 32), std::out_of_range);

    Owner floor, a, b, c;
    floor.layer = 8;
    a.layer = 9;
    b.layer = 10;
    c.layer = 9;
    MakeBox(w, floor, b2_staticBody, 0, 0, 10, 0.5f);
    b2Body* ba = MakeBox(w, a, b2_dynamicBody, -3, 2, 0.5f, 0.5f);
    b2Body* bb = MakeBox(w, b, b2_dynamicBody, 0, 2, 0.5f, 0.5f);
    b2Body* bc = MakeBox(w, c, b2_dynamicBody, 3, 2, 0.5f, 0.5f);
    w.IgnoreLayerCollision(8, 10);
    EXPECT_TRUE(w.GetIgnoreLayerCollision(10, 8));
    // Box c shares layer 9 with a, so only this pair rule can let it through the floor, while b
    // falls by the layer rule.
    w.IgnoreCollision(floor, c);

    int floorA = 0, other = 0;
    for (int i = 0; i < 100; ++i) {
        w.Step(0.02f);
        for (const auto& r : w.TakeContacts()) {
            if (r.kind == ContactRecord::Kind::End) continue;
            // The two owners of a record may come in either order.
            if ((r.a.get() == &floor && r.b.get() == &a) || (r.a.get() == &a && r.b.get() == &floor))
                ++floorA;
            else
                ++other;
        }
    }
    EXPECT_EQ(floorA, 1);
    EXPECT_EQ(other, 0);
    // The floor's top is at 0.5 and the box's half height is 0.5, so it rests with its centre at
    // 1.
    EXPECT_NEAR(ba->GetPosition().y, 1.0f, 0.05f);
    EXPECT_LT(bb->GetPosition().y, -5.0f);
    EXPECT_LT(bc->GetPosition().y, -5.0f);

    // Moving a body's owner onto a colliding layer at run time takes effect after refiltering.
    b.layer = 9;
    w.Refilter(*bb);
    EXPECT_FALSE(w.GetIgnoreCollision(floor, a));
    w.Forget(c);
    EXPECT_FALSE(w.GetIgnoreCollision(floor, c));

    // The impulse falls off linearly with distance: 10 * (1 - 1 / 4) = 7.5. Beyond the radius it
    // is 0, not negative.
    b2Vec2 near = PhysicsWorld::ExplosionImpulse({1, 0}, {0, 0}, 10, 4);
    EXPECT_FLOAT_EQ(near.x, 7.5f);
    EXPECT_FLOAT_EQ(PhysicsWorld::ExplosionImpulse({5, 0}, {0, 0}, 10, 4).x, 0.0f);
}
