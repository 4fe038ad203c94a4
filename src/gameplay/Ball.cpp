/*
 * Runs a pooled ball through one throw: it waits for its lane, stands ready after Launch, rolls
 * after Throw, and ends in Dead once it is off the screen. The body stays frozen until Throw. Dead
 * starts the lane's next ball, hands out praise and returns this ball to the pool, where OnSpawn
 * clears what the last roll left behind. Alongside this, the map's bomb mode events swap the
 * sprite through Redraw, and BombExplosion hides the ball without changing its state, so it still
 * finishes by leaving the screen.
 */
#include "gameplay/Ball.h"

#include "engine/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/Delegate.h"
#include "gameplay/GameController.h"
#include "gameplay/Level.h"
#include "gameplay/MapController.h"
#include "gameplay/TutorialController.h"
#include "gameplay/xScreen.h"

namespace ProjectApp {

using Storage::BallState;

void Ball::Awake() {
    myBody = GetComponent<Engine::RigidBody2D>();
    myRenderer = GetComponentsInChildren<Engine::SpriteRenderer>(true).empty()
                     ? nullptr
                     : GetComponentsInChildren<Engine::SpriteRenderer>(true).front();
    mCollider = GetComponent<Engine::Collider2D>();
    // Redraw puts this sprite back when bomb mode is over.
    if (myRenderer) myStartSprite = myRenderer->sprite;
    if (myBody) myBody->SetConstraints(Engine::FreezeAll);
}

void Ball::OnSpawn() {
    GameObject().SetActive(true);
    // A ball back from the pool keeps nothing of its last roll.
    if (myBody) {
        myBody->SetConstraints(Engine::FreezeAll);
        myBody->SetVelocity({0, 0});
    }
    GetTransform().SetLocalRotation(0);
    // BombExplosion switches the collider and renderer off, so a reused ball needs both switched
    // on again.
    if (mCollider) mCollider->SetEnabled(true);
    if (myRenderer) myRenderer->SetEnabled(true);
}

void Ball::OnDespawn() {
    GameObject().SetActive(false);
}

void Ball::OnEnable() {
    myState = BallState::GoToPoint;
    if (myRenderer) myRenderer->sortingOrder = HandOrder;
    // The listening flag keeps Redraw from being subscribed twice if the ball is enabled again.
    if (MapController* map = MapController::Instance(); map && !listening) {
        map->OnBombModeStart += Quillon::MakeDelegate<&Ball::Redraw>(this);
        map->OnBombModeEnd += Quillon::MakeDelegate<&Ball::Redraw>(this);
        listening = true;
    }
    // Bomb mode may have started or ended while the ball was not listening, so the sprite is
    // brought up to date at once.
    Redraw();
}

// A ball resting in the pool must not keep reacting to the map. Without a map there is nothing to
// unsubscribe from, and the flag is cleared either way.
void Ball::OnDisable() {
    if (MapController* map = MapController::Instance(); map && listening) {
        map->OnBombModeStart -= Quillon::MakeDelegate<&Ball::Redraw>(this);
        map->OnBombModeEnd -= Quillon::MakeDelegate<&Ball::Redraw>(this);
    }
    listening = false;
}

void Ball::OnMessage(const std::string& name, const std::any& arg) {
    // "SetMyFakeActivity" is sent by the lane's delivery variation; a ball has nothing to do.
    (void)name;
    (void)arg;
}

void Ball::Redraw() {
    MapController* map = MapController::Instance();
    if (!myRenderer || !map) return;
    if (!map->InBombMode) {
        myRenderer->sprite = myStartSprite;
        return;
    }
    myRenderer->sprite = map->BombTemplate ? map->BombTemplate : myStartSprite;
    // The handle shows whether sparks already exist, so repeated calls during bomb mode do not
    // stack up more of them.
    if (!bombSparks.alive() && map->BombSparksTemplate) {
        Engine::SceneObject& sparks = map->BombSparksTemplate(GetScene(), &GetTransform());
        sparks.GetTransform().SetLocalPosition({BombSparksX, BombSparksY, 0});
        bombSparks = sparks.GetHandle();
    }
}

void Ball::Launch(Level& lane) {
    myLevel = &lane;
    myState = BallState::AtPoint;
    if (TutorialController* tutorial = TutorialController::Instance())
        tutorial->ShowTutorial(lane.GetTransform(), {0, SwipeHandOffset, 0}, TutorialController::SwipeHint,
                               Storage::TutorialHandType::Swipe, true);
    MapController* map = MapController::Instance();
    const bool rush = map && map->InRush;
    const float speed = lane.GetUpgradeParam(Storage::UpgradeType::Speed);
    // Above a speed of 1, or during a rush, the ball throws itself. At exactly 1 outside a rush it
    // stays at the point until something else throws it.
    if (speed > 1.0f || rush) lane.ThrowBall(lane.AutoThrowForce());
    if (rush && map->RushFlameTemplate) {
        Engine::SceneObject& flame = map->RushFlameTemplate(GetScene(), nullptr);
        flame.GetTransform().SetPosition(GetTransform().Position());
        flame.SendMessage("Set", &GetTransform());
    }
}

// Only movement along X is left free. The lower sorting order takes the ball from in front of the
// thrower to beneath the skittles.
void Ball::Throw() {
    if (myBody) myBody->SetConstraints(Engine::FreezePositionY | Engine::FreezeRotation);
    myState = BallState::Throwed;
    if (myRenderer) myRenderer->sortingOrder = RollingOrder;
}

// Dead changes the state, so this check ends each throw only once.
void Ball::FixedUpdate() {
    if (myState == BallState::Throwed &&
        Tolvix::xScreen::OutOfScreen(GetTransform().Position(), OutOfScreenMargin))
        Dead();
}

void Ball::Dead() {
    myState = BallState::Dead;
    Level* lane = myLevel;
    if (!lane) {
        if (Pool) Pool->Despawn(*this);
        return;
    }
    lane->ShowRateUs();
    lane->StartNextBall();
    const bool emotions = lane->canFeelEmotions();
    MapController* map = MapController::Instance();
    GameController* game = GameController::Instance();
    // No praise during a rush, and otherwise only for a swiped throw or a lane that can feel
    // emotions. A ball speed of 0.25 passes PraiseSpeed and gets praise and a cheer; 0.15 gets the
    // smaller label, and 0.05 none, both with a cheer only if emotions is true.
    if (!(map && map->InRush) && (lane->swipeUsed || emotions)) {
        if (lane->ballSpeed >= PraiseSpeed) {
            if (game) game->OnBallPraised.Invoke(*lane, false);
            lane->PlayHuman(Storage::HumanState::Win);
        } else {
            if (lane->ballSpeed >= FlyLabelSpeed && game) game->OnBallPraised.Invoke(*lane, true);
            if (emotions) lane->PlayHuman(Storage::HumanState::Win);
        }
    }
    // Cleared only after the praise above has read it, so the next ball does not inherit this
    // speed.
    lane->ballSpeed = 0;
    // A pooled ball may serve another lane next: this lane must not keep steering it.
    if (lane->MyBall.get() == this) lane->MyBall = {};
    // Keep this last: despawning deactivates the ball and frees it for another lane.
    if (Pool) Pool->Despawn(*this);
}

void Ball::BombExplosion() {
    // The enabled renderer doubles as the sign that the ball has not exploded yet, so a second
    // call does nothing.
    if (!myRenderer || !myRenderer->Enabled()) return;
    myRenderer->SetEnabled(false);
    if (mCollider) mCollider->SetEnabled(false);
    MapController* map = MapController::Instance();
    if (map && map->BombEffectTemplate) {
        Engine::SceneObject& blast = map->BombEffectTemplate(GetScene(), nullptr);
        blast.GetTransform().SetPosition(GetTransform().Position());
    }
    if (bombSparks.alive()) Engine::Destroy(*bombSparks);
    const Engine::Vector2 p = Tolvix::xScreen::ScreenPoint(GetTransform().Position());
    const bool onScreen = p.x >= 0 && p.x <= Tolvix::xScreen::ScreenWidth() && p.y >= 0 &&
                          p.y <= Tolvix::xScreen::ScreenHeight();
    // Off the screen the blast is still created, but OnBombExploded is not raised.
    if (onScreen)
        if (GameController* game = GameController::Instance()) game->OnBombExploded.Invoke();
}

} // namespace ProjectApp
