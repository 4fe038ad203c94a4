#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/Clock.h"
#include "engine/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/GameRandom.h"
#include "gameplay/MapController.h"
#include "gameplay/ObjectListPool.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

namespace {

// Has the members the pool template expects of its objects: the pool fills in PoolId and Pool and
// calls the three hooks. Hiding and showing is left to the hooks, so the object switches itself on
// and off.
struct Pooled : Engine::Component {
    int spawns = 0, despawns = 0, creates = 0;
    int PoolId = -1;
    ProjectApp::ObjectListPool<Pooled>* Pool = nullptr;
    void OnCreate() { ++creates; }
    void OnSpawn() {
        GameObject().SetActive(true);
        ++spawns;
    }
    void OnDespawn() {
        GameObject().SetActive(false);
        ++despawns;
    }
};

TEST(ObjectListPool, ReusesIdleObjectsUpToItsLimit) {
    const TestSupport::TempDir folder("pinvale-pool");
    const auto& root = folder.path;
    Engine::FakeClock clock{1'700'000'000'000, 0};
    {
        Engine::Runtime runtime(Engine::RuntimeOptions{root / "data", root / "assets", &clock});
        Engine::Template make = [](Engine::Scene& s, Engine::Transform* parent) -> Engine::SceneObject& {
            Engine::SceneObject& o = s.CreateObject("pooled", parent);
            o.AddComponent<Pooled>();
            return o;
        };
        ProjectApp::ObjectListPool<Pooled> pool(runtime.GetScene(), {make, make}, 1);
        EXPECT_EQ(pool.Spawn(2), nullptr);
        EXPECT_EQ(pool.Spawn(-1), nullptr);
        Pooled* a = pool.Spawn(1);
        Pooled* b = pool.Spawn(1);
        ASSERT_TRUE(a && b && a != b);
        EXPECT_EQ(a->PoolId, 1);
        EXPECT_EQ(a->Pool, &pool);
        const Engine::Handle<Engine::SceneObject> idle = a->GameObject().GetHandle();
        pool.Despawn(*a);
        pool.Despawn(*a); // already idle: nothing, not even with its stack full
        runtime.Step(0.02f);
        ASSERT_TRUE(idle.alive()) << "a second despawn destroyed the idle object";
        EXPECT_EQ(a->despawns, 1);
        EXPECT_EQ(pool.Idle(1), 1u);
        Engine::Handle<Engine::SceneObject> extra = b->GameObject().GetHandle();
        pool.Despawn(*b); // the stack is full: destroyed
        runtime.Step(0.02f);
        EXPECT_FALSE(extra.alive());
        EXPECT_TRUE(idle.alive());
        Pooled* again = pool.Spawn(1);
        EXPECT_EQ(again, a);
        ASSERT_TRUE(idle.alive());
        EXPECT_TRUE(again->GameObject().ActiveSelf());
        EXPECT_EQ(pool.Idle(1), 0u);
        EXPECT_EQ(a->creates, 1);
        EXPECT_EQ(a->spawns, 2);
    }
    std::filesystem::remove_all(root);
}

TEST(Map, BonusBagsHandOutEachKindOnceAndNeverStartWithTheLastOne) {
    GameTest::GameHarness h("map-bonus");
    ProjectApp::MapController& map = h.Map();
    for (int bag = 0; bag < 200; ++bag) {
        std::set<int> kinds;
        // Taken before the bag starts, since the loop below overwrites it with each draw.
        const int last = map.bonusesLastNumber;
        for (int i = 0; i < 3; ++i) {
            const int kind = map.GetRandomBonus();
            if (i == 0) {
                // Only a bag's first draw could repeat the one before it; within a bag the three
                // kinds differ anyway.
                EXPECT_NE(kind, last) << "bag " << bag;
            }
            kinds.insert(kind);
            map.bonusesLastNumber = kind;
        }
        EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
    }
}

TEST(Map, LanesStack425PixelsApartUnderTheScroll) {
    GameTest::GameHarness h("map-stack", true,
                            [](Engine::KeyValueStore& store) { store.SetInt("MaxOpenedLevel", 7); });
    ProjectApp::MapController& map = h.Map();
    ASSERT_EQ(map.AllLevels.size(), 11u);
    for (std::size_t n = 0; n < map.AllLevels.size(); ++n) {
        EXPECT_FLOAT_EQ(map.AllLevels[n]->GetTransform().LocalPosition().y, 4.25f * static_cast<float>(n));
        EXPECT_EQ(map.AllLevels[n]->GameObject().Name(), "level_" + std::to_string(n));
    }
    // Eleven lanes, the top bar and the sign's slot above the top lane.
    EXPECT_FLOAT_EQ(h.parts.stack->ContentHeight(), 12 * 425.0f + 200.0f);
    EXPECT_EQ(map.GetOpenedLevelCount(), 1);
}

TEST(Map, FadingStepsDownThenDestroys) {
    GameTest::GameHarness h("map-fade");
    Engine::SceneObject& o = h.Rt().GetScene().CreateObject("piece");
    auto& sprite = o.AddComponent<Engine::SpriteRenderer>();
    sprite.color = {1, 0, 0, 1};
    Engine::Handle<Engine::SceneObject> piece = o.GetHandle();
    h.Map().StartFading(sprite, 0.5f);
    h.Seconds(0.45f);
    EXPECT_FLOAT_EQ(sprite.color.a, 1.0f);
    h.Seconds(0.1f);
    EXPECT_FLOAT_EQ(sprite.color.a, 1.0f) << "the first step is the full colour";
    h.Seconds(0.1f);
    // One step goes a fifth of the way from red to transparent white, so alpha falls from 1 to 0.8
    // while green rises from 0 to 0.2.
    EXPECT_NEAR(sprite.color.a, 0.8f, 1e-5f);
    EXPECT_NEAR(sprite.color.g, 0.2f, 1e-5f) << "towards transparent white";
    h.Seconds(0.6f);
    EXPECT_FALSE(piece.alive());
}

} // namespace
