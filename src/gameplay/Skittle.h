#pragma once
// One skittle: pooled (or made from a bonus template), delivered frozen in its set, launched onto
// the lane floor, and hit by the ball: it pays once, jumps, falls through the floor and cracks,
// shatters or explodes by its kind and the strength of the hit.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/anim/TweenSystem.h"
#include "engine/art/Color.h"
#include "engine/render/Sprite.h"
#include "gameplay/GameplayEnums.h"
#include "gameplay/GameplayStructs.h"
#include "gameplay/ObjectListPool.h"

namespace Engine {
class Collider2D;
class PolygonCollider2D;
class RigidBody2D;
class SpriteRenderer;
} // namespace Engine

namespace ProjectApp {

class Ball;
class Level;

class Skittle : public Engine::Component {
public:
    static constexpr float AutoHitSpeed = 0.1f;      // world units per second
    static constexpr float OffScreenMargin = 100.0f; // screen pixels, the scrolled-away test
    static constexpr float BreakRadius = 10.0f;      // world units around a shattered skittle
    // Seconds.
    static constexpr float FadeDelay = 0.5f, FadeTime = 0.5f;
    static constexpr float EffectTime = 1.0f, LongEffectTime = 2.0f;
    static constexpr float SplitLabelOffset = 100.0f; // pixels right of a combined reward label
    static constexpr int CombinedLabelCount = 6;      // from this many skittles, one label a throw
    // A hit skittle this far (world units) below its lane has fallen out of the stack for good.
    static constexpr float FallDepth = 12.0f;

    Storage::SkittleType MyType = Storage::SkittleType::Bowling;
    bool myBehaviorStarted = false;
    Level* myLevel = nullptr;
    Engine::Collider2D* myCollision = nullptr;
    Engine::SpriteRenderer* myRenderer = nullptr;
    bool rewardReceived = false;
    bool forceBreak = false;
    int spawnLayer = 0;
    Engine::SpritePtr spawnSprite;
    std::vector<Storage::BreakSkittlePreset> Broken; // stage 0 and stage 1
    Engine::RigidBody2D* myBody = nullptr;
    int PoolId = -1;
    ObjectListPool<Skittle>* Pool = nullptr;

    // Pool hooks.
    void OnCreate() {}
    void OnSpawn();
    void OnDespawn();

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnContactBegin(Engine::ContactInfo& contact) override;

    void FindLevel();
    void DoMyBehavior(Engine::Collider2D* ball);
    void GiveReward(bool WithFlyLabel);
    void ForceDestroy();
    void DespawnOrDestory();
    void SetMyRender(Engine::Color MyColor, int MyOrder, int LayerID);

private:
    // Contacts switched off by the last hit; a skittle back from the pool touches them again.
    std::vector<Engine::Handle<Engine::Collider2D>> ignoredWith;
    Engine::TweenRef fade;
    void Ignore(Engine::Collider2D& other);
    Engine::Routine Behavior(float p);
    void FadeOut();
    void Crack(int stage);
    void Effect(const Engine::Template& effect, float seconds);
    void Shatter(const Engine::Template& breakTemplate, float k, float f, float p, bool randomRotation);
    bool OnScreen(float margin) const;
};

} // namespace ProjectApp
