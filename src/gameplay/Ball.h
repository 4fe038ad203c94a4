#pragma once
// A pooled ball: placed in the thrower's hand, thrown, rolling right through the skittles, and
// finished once it has left the screen.
#include <any>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/render/Sprite.h"
#include "gameplay/GameplayEnums.h"
#include "gameplay/ObjectListPool.h"

namespace Engine {
class Collider2D;
class RigidBody2D;
class SpriteRenderer;
} // namespace Engine

namespace ProjectApp {

class Level;

class Ball : public Engine::Component {
public:
    static constexpr const char* Tag = "Ball";
    static constexpr float HandScale = 4.0f;
    static constexpr float OutOfScreenMargin = 1.0f;                // world units
    static constexpr float SwipeHandOffset = -1.5f;                 // the swiping hand, this far up the lane
    static constexpr float BombSparksX = 0.1f, BombSparksY = 0.12f; // the fuse, in ball-local units
    static constexpr float ShakeMagnitude = 5.0f, ShakeRoughness = 5.0f, ShakeFade = 0.1f;
    // Sorting orders on the lane's layer: in the hand over the thrower, rolling under the skittles.
    static constexpr int HandOrder = 2, RollingOrder = 1;
    // A swiped throw at least this fast (the lane's ball speed) is praised and cheered; one at
    // least FlyLabelSpeed gets the smaller label.
    static constexpr float PraiseSpeed = 0.23f, FlyLabelSpeed = 0.1f;

    Engine::RigidBody2D* myBody = nullptr;
    Engine::Collider2D* mCollider = nullptr;
    Storage::BallState myState = Storage::BallState::GoToPoint;
    Level* myLevel = nullptr;
    Engine::SpriteRenderer* myRenderer = nullptr;
    Engine::SpritePtr myStartSprite;
    Engine::Handle<Engine::SceneObject> bombSparks;
    int PoolId = -1;
    ObjectListPool<Ball>* Pool = nullptr;

    // Pool hooks.
    void OnCreate() {}
    void OnSpawn();
    void OnDespawn();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnMessage(const std::string& name, const std::any& arg) override;

    void Launch(Level& lane);
    void Throw();
    void Dead();
    void BombExplosion();
    void Redraw();

private:
    bool listening = false;
};

} // namespace ProjectApp
