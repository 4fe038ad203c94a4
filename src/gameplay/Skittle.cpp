/*
 * Carries a skittle from its spawn through one hit to its pay and its return to the pool. A touch
 * by the ball, or the automatic hit in FixedUpdate, leads through DoMyBehavior to the Behavior
 * routine, which pushes, cracks or breaks the skittle by its type and the lane's ball speed.
 * Payment goes through GiveReward and removal through DespawnOrDestory, whichever path ends the
 * skittle. The flags myBehaviorStarted and rewardReceived limit a life to one hit and one payment;
 * OnSpawn clears them, so a pooled skittle must pass through it before it is used again.
 */
#include "gameplay/Skittle.h"

#include <algorithm>
#include <random>

#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/anim/Tween.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactInfo.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/Ball.h"
#include "gameplay/GameController.h"
#include "gameplay/GameRandom.h"
#include "gameplay/Level.h"
#include "gameplay/MapController.h"
#include "gameplay/PhysicsLayers.h"
#include "gameplay/SkittleTuning.h"
#include "gameplay/xBody2D.h"
#include "gameplay/xScreen.h"
#include "numbers/BigIntExtension.h"

namespace ProjectApp {

using Storage::SkittleType;
namespace T = Tuning::Skittles;

// Layer and sprite are recorded before any hit can change them, because OnSpawn puts a reused
// skittle back to exactly these values.
void Skittle::Awake() {
    myBody = GetComponent<Engine::RigidBody2D>();
    myCollision = GetComponent<Engine::Collider2D>();
    const auto renderers = GetComponentsInChildren<Engine::SpriteRenderer>(true);
    myRenderer = renderers.empty() ? nullptr : renderers.front();
    spawnLayer = GameObject().Layer();
    if (myRenderer) spawnSprite = myRenderer->sprite;
    ignoredWith.reserve(4);
    FindLevel();
}

// Each ignored pair is remembered so that OnSpawn can undo it. The caller must have checked that
// myCollision exists.
void Skittle::Ignore(Engine::Collider2D& other) {
    Engine::Physics2D::IgnoreCollision(*myCollision, other);
    ignoredWith.emplace_back(other);
}

// Without a lane above it in the hierarchy myLevel stays null, and then hits, the physics step and
// the reward all do nothing. A later change of parent goes unnoticed until this is called again.
void Skittle::FindLevel() {
    myLevel = GetComponentInParent<Level>(true);
}

// A skittle comes up frozen and without collision, so it neither falls nor gets hit until both are
// released. Because activation runs this, OnSpawn on an inactive object goes through it as well.
void Skittle::OnEnable() {
    if (myBody) myBody->SetConstraints(Engine::FreezeAll);
    if (myCollision) myCollision->SetEnabled(false);
    forceBreak =
        MyType == SkittleType::Bank || MyType == SkittleType::Burger || MyType == SkittleType::Dynamite;
}

void Skittle::OnSpawn() {
    GameObject().SetActive(true);
    if (myBody) {
        myBody->SetVelocity({0, 0});
        myBody->SetAngularVelocity(0);
    }
    GetTransform().SetLocalRotation(0);
    // The old fade has to end before the colour is reset, or a tween left from the last life would
    // go on lowering the new alpha.
    fade.Kill();
    if (myRenderer) {
        myRenderer->color = Engine::Color::White();
        myRenderer->maskInteraction = Engine::MaskInteraction::VisibleInsideMask;
        myRenderer->SetEnabled(true);
        myRenderer->sprite = spawnSprite;
    }
    GameObject().SetLayer(spawnLayer);
    // Colliders ignored in the last life must touch again, or the reused skittle would drop
    // through the floors of its lane. Some may have been destroyed since, hence the alive test.
    if (myCollision)
        for (const auto& other : ignoredWith)
            if (other.alive()) Engine::Physics2D::IgnoreCollision(*myCollision, *other, false);
    ignoredWith.clear();
    rewardReceived = false;
    myBehaviorStarted = false;
}

// Only hides the object. The state left by the hit stays as it is until OnSpawn resets it.
void Skittle::OnDespawn() {
    GameObject().SetActive(false);
}

// Contacts with anything but the ball, such as a neighbouring skittle, don't start the behaviour.
void Skittle::OnContactBegin(Engine::ContactInfo& contact) {
    if (contact.otherObject && contact.otherObject->CompareTag(Ball::Tag))
        DoMyBehavior(contact.otherCollider);
}

void Skittle::DoMyBehavior(Engine::Collider2D* ball) {
    (void)ball; // the strength is the lane's, whichever collider touched
    if (myBehaviorStarted || !myLevel) return;
    StartRoutine(Behavior(myLevel->ballSpeed));
}

void Skittle::FixedUpdate() {
    if (!myLevel) return;
    MapController* map = MapController::Instance();
    const bool bomb = map && map->InBombMode;
    Ball* ball = myLevel->MyBall.get();
    // Banks, burgers and dynamite can go off without a ball contact once they move faster than
    // AutoHitSpeed; in bomb mode any type does, even at rest. The lane has to allow it through
    // canAutoHitSkittles, which the first Behavior on the lane switches on.
    if ((forceBreak || bomb) && ball && ball->myState == Storage::BallState::Throwed &&
        myLevel->canAutoHitSkittles && !myBehaviorStarted && myCollision && myCollision->Enabled()) {
        const Engine::Vector2 v = myBody ? myBody->Velocity() : Engine::Vector2{};
        if (bomb || v.x * v.x + v.y * v.y > AutoHitSpeed * AutoHitSpeed) DoMyBehavior(ball->mCollider);
    }
    const Engine::Vector3 p = GetTransform().Position();
    const bool fellOut = myBehaviorStarted && p.y < myLevel->GetTransform().Position().y - FallDepth;
    // The fall test counts only after a hit, the screen test at any time. Paying comes before
    // removal so that a skittle that leaves unpaid still earns its reward; for one already paid
    // GiveReward returns at once.
    if (Tolvix::xScreen::OutOfScreen(p, T::OutOfScreenMargin) || fellOut) {
        GiveReward(false);
        DespawnOrDestory();
    }
}

// Only the height is compared, so a skittle beyond the left or right edge still counts as on
// screen. With margin 0 the point must lie between 0 and the screen height.
bool Skittle::OnScreen(float margin) const {
    const float y = Tolvix::xScreen::ScreenPoint(GetTransform().Position()).y;
    return y >= -margin && y <= Tolvix::xScreen::ScreenHeight() + margin;
}

// Stages count from 0. A stage without pictures leaves the present sprite in place, so a type may
// have fewer cracks than Behavior asks for.
void Skittle::Crack(int stage) {
    if (stage >= static_cast<int>(Broken.size()) || !myRenderer) return;
    const auto& sprites = Broken[static_cast<std::size_t>(stage)].Sprite;
    if (sprites.empty()) return;
    myRenderer->sprite = sprites[GameRandom::Index(sprites.size())];
}

// The copy has no parent, so it outlives the skittle's return to the pool and goes by its own
// timer.
void Skittle::Effect(const Engine::Template& effect, float seconds) {
    if (!effect) return;
    Engine::SceneObject& copy = effect(GetScene(), nullptr);
    copy.GetTransform().SetPosition(GetTransform().Position());
    Engine::Destroy(copy, seconds);
}

// Swaps the skittle for loose pieces. They inherit the share k of its velocity and its full spin,
// then get a blast of f * p from its centre, so a stronger hit throws them further. The skittle
// itself is left for the caller to remove.
void Skittle::Shatter(const Engine::Template& breakTemplate, float k, float f, float p, bool randomRotation) {
    if (!breakTemplate) return;
    MapController* map = MapController::Instance();
    GetTransform().SetParent(nullptr, true);
    // Made as a child at local zero so that the pieces start from the skittle's own place, turn
    // and scale.
    Engine::SceneObject& copy = breakTemplate(GetScene(), &GetTransform());
    Engine::Transform& ct = copy.GetTransform();
    ct.SetLocalPosition({0, 0, 0});
    ct.SetLocalRotation(randomRotation ? GameRandom::Range(0.0f, T::FullTurn) : 0.0f);
    ct.SetLocalScale({1, 1});
    const Engine::Vector2 velocity = myBody ? myBody->Velocity() : Engine::Vector2{};
    const float spin = myBody ? myBody->AngularVelocity() : 0.0f;
    const Engine::Vector3 origin = GetTransform().Position();
    // Detaching a piece takes it out of the child list, so index 0 is the next piece each time and
    // the loop ends when the list is empty.
    while (ct.ChildCount() > 0) {
        Engine::Transform& piece = ct.GetChild(0);
        piece.SetParent(nullptr, true);
        if (auto* body = piece.Object().GetComponent<Engine::RigidBody2D>()) {
            body->SetVelocity({velocity.x * k, velocity.y * k});
            body->SetAngularVelocity(spin);
            Tolvix::xBody2D::AddExplosionForce(*body, f * p, origin, BreakRadius);
            const auto sprites = piece.Object().GetComponentsInChildren<Engine::SpriteRenderer>();
            if (!sprites.empty() && map) map->StartFading(*sprites.front(), FadeDelay);
        } else {
            // Bare decorations of the dynamite and phone breaks (and any stray one elsewhere).
            Engine::Destroy(piece.Object(), EffectTime);
        }
    }
    // The emptied copy would otherwise stay under the pooled skittle for good.
    Engine::Destroy(copy);
}

// The tween runs on after this returns, so it holds a handle to the renderer and stops when that
// is gone. It is kept in fade for OnSpawn to kill.
void Skittle::FadeOut() {
    if (!myRenderer) return;
    Engine::Handle<Engine::SpriteRenderer> renderer(myRenderer);
    const float startAlpha = myRenderer->color.a;
    fade = Engine::Tween::Value(startAlpha, 0.0f, FadeTime,
                                [renderer](float a) {
                                    if (auto* r = renderer.get()) r->color.a = a;
                                })
               .SetDelay(FadeDelay)
               .SetTarget([renderer] { return renderer.alive(); });
}

Engine::Routine Skittle::Behavior(float p) {
    myBehaviorStarted = true;
    Level& lane = *myLevel;
    lane.canAutoHitSkittles = true;
    MapController* map = MapController::Instance();
    GameController* game = GameController::Instance();
    if (map && map->InBombMode) {
        // In bomb mode the lane's ball speed no longer matters: every threshold below is tested
        // against BombStrength.
        p = T::BombStrength;
        if (Ball* ball = lane.MyBall.get()) ball->BombExplosion();
    }
    // A front-row skittle goes from layer 9 to 16 and so stops touching floors. Bowling pins keep
    // their row's layer and rely on the ignored floor pairs below to fall.
    if (MyType != SkittleType::Bowling) GameObject().SetLayer(PhysicsLayers::AfterHit(GameObject().Layer()));

    // Far from view there is no push, break or effect, only the pay without a label. The bonus
    // types still announce their hit, because listeners need it whether or not it was seen.
    if (!OnScreen(OffScreenMargin)) {
        if (game &&
            (MyType == SkittleType::Barrel || MyType == SkittleType::Cup || MyType == SkittleType::Bomb))
            game->OnBonusSkittleHit.Invoke(MyType);
        GiveReward(false);
        DespawnOrDestory();
        co_return;
    }

    if (myBody) {
        // The clamp limits only the part that grows with strength: p = 0 still gives a lift of
        // MinJump, and no hit gives more than MaxJump + MinJump.
        myBody->AddImpulse({0, std::clamp(p * T::JumpPerStrength, 0.0f, T::MaxJump) + T::MinJump});
        myBody->AddTorqueImpulse(T::SpinPerStrength * p * GameRandom::Range(T::SpinMin, T::SpinMax));
    }
    if (myCollision) {
        if (Ball* ball = lane.MyBall.get(); ball && ball->mCollider) Ignore(*ball->mCollider);
        for (Engine::BoxCollider2D* floor : lane.MyFloor)
            Ignore(*floor);
    }

    // An index beyond the list gives an empty template, for which Shatter makes no pieces. The
    // fallback is static because a reference to it is returned.
    auto pick = [](const std::vector<Engine::Template>& list, std::size_t i) -> const Engine::Template& {
        static const Engine::Template none;
        return i < list.size() ? list[i] : none;
    };
    auto randomOf = [](const std::vector<Engine::Template>& list) -> const Engine::Template& {
        static const Engine::Template none;
        return list.empty() ? none : list[GameRandom::Index(list.size())];
    };
    static const Engine::Template none;
    // Strengths are tested from the strongest outcome down, and a value equal to a threshold gets
    // the weaker one. Branches that remove the skittle still reach FadeOut and GiveReward at the
    // end, so a pooled one is paid just after it went back.
    switch (MyType) {
    case SkittleType::Bowling:
        // The pin stays solid for a moment and can still push its neighbours. The fade and the pay
        // wait along with it.
        co_await Engine::WaitSeconds(T::BowlingContactTime);
        if (myCollision) myCollision->SetEnabled(false);
        break;
    case SkittleType::Bottle:
        if (p > T::BottleBreak) {
            Shatter(map ? randomOf(map->AllBreakableBottles) : none, T::PieceVelocityShare, T::BlastForce, p,
                    false);
            DespawnOrDestory();
        } else if (p > T::CrackStrength) {
            Crack(0);
        }
        break;
    case SkittleType::Melon:
        if (p > T::StrongStrength) {
            if (map && map->MelonBreakTemplate) {
                Engine::SceneObject& melon = map->MelonBreakTemplate(GetScene(), &GetTransform());
                Engine::Transform& t = melon.GetTransform();
                t.SetLocalPosition({0, 0, 0});
                t.SetLocalScale({1, 1});
                t.SetLocalRotation(GameRandom::Range(0.0f, T::FullTurn));
                t.SetParent(nullptr, true);
                melon.SetLayer(GameObject().Layer());
                Engine::Destroy(melon, LongEffectTime);
            }
            // The melon is hidden rather than removed here; it falls on unseen until FixedUpdate
            // sends it back.
            if (myRenderer) myRenderer->SetEnabled(false);
            if (myCollision) myCollision->SetEnabled(false);
        } else if (p > T::MelonSecondCrack) {
            Crack(1);
        } else if (p > T::CrackStrength) {
            Crack(0);
        }
        break;
    case SkittleType::Bank:
        if (p > T::BankSecondCrack) {
            Crack(1);
            Effect(map ? map->SparkEffectTemplate : none, EffectTime);
        } else if (p > T::BankCrack) {
            Crack(0);
        }
        break;
    case SkittleType::Burger:
        if (p > T::BurgerBreak) {
            Shatter(map ? map->BurgerBreakableTemplate : none, T::PieceVelocityShare, T::LightBlastForce, p,
                    true);
            DespawnOrDestory();
            if (p > T::StrongStrength) Effect(map ? map->BurgerEffectTemplate : none, EffectTime);
        } else if (p > T::BurgerSecondCrack) {
            Crack(1);
            Effect(map ? map->BurgerEffectTemplate : none, EffectTime);
        } else if (p > T::CrackStrength) {
            Crack(0);
        }
        break;
    case SkittleType::Dynamite:
        if (p > T::DynamiteBreak) {
            // The index picks both the pieces and the force: above StrongStrength it is 2, giving
            // the third template and LightBlastForce + 2.
            const std::size_t index = p > T::StrongStrength ? 2 : p > T::DynamiteMiddleBreak ? 1 : 0;
            // Each bigger break blasts one unit harder.
            Shatter(map ? pick(map->DynamiteBreakableTemplates, index) : none, T::PieceVelocityShare,
                    static_cast<float>(index) + T::LightBlastForce, p, false);
            if (p < T::DynamiteMiddleBreak) Effect(map ? map->DynamiteEffectTemplate : none, EffectTime);
            DespawnOrDestory();
        }
        if (p > T::CrackStrength) Crack(0);
        break;
    case SkittleType::Phone:
        if (p > T::PhoneBreak) {
            const bool strong = p > T::StrongStrength;
            Shatter(map ? pick(map->PhoneBreakableTemplates, strong ? 1 : 0) : none, T::PieceVelocityShare,
                    strong ? T::BlastForce : T::LightBlastForce, p, false);
            if (strong) Effect(map ? map->PhoneEffectTemplate : none, EffectTime);
            DespawnOrDestory();
        } else if (p > T::CrackStrength) {
            Crack(0);
        }
        break;
    case SkittleType::Bear:
        if (p > T::BearBreak) {
            Shatter(map ? pick(map->BearBreakableTemplates, p > T::StrongStrength ? 1 : 0) : none,
                    T::HeavyPieceVelocityShare, T::BlastForce, p, false);
            Effect(map ? map->BearEffectTemplate : none, EffectTime);
            DespawnOrDestory();
        } else if (p > T::BearLittleBreak) {
            // Both weaker outcomes show the same crack, stage 0; the stronger one differs by its
            // effect.
            Crack(0);
            Effect(map ? map->BearLittleEffectTemplate : none, EffectTime);
        } else if (p > T::CrackStrength) {
            Crack(0);
        }
        break;
    case SkittleType::Vine:
        if (p > T::VineBreak) {
            Shatter(map ? pick(map->VineBreakableTemplates, p > T::StrongStrength ? 1 : 0) : none,
                    T::HeavyPieceVelocityShare, T::BlastForce, p, false);
            Effect(map ? map->VineEffectTemplate : none, EffectTime);
            DespawnOrDestory();
        } else if (p > T::CrackStrength) {
            Crack(0);
        }
        break;
    case SkittleType::Bulb:
        if (p > T::BulbBreak) {
            Shatter(map ? pick(map->BulbBreakableTemplates, p > T::StrongStrength ? 1 : 0) : none,
                    T::PieceVelocityShare, T::BulbBlastForce, p, true);
            Effect(map ? map->BulbEffectTemplate : none, EffectTime);
            DespawnOrDestory();
        } else if (p > T::BulbSecondCrack) {
            Crack(0);
            Effect(map ? map->BulbEffectTemplate : none, EffectTime);
        } else if (p > T::CrackStrength) {
            Crack(0);
        }
        break;
    case SkittleType::Barrel:
        // The lane's human celebrates at any strength, even when the barrel doesn't crack.
        lane.PlayHuman(Storage::HumanState::Win);
        if (p > T::StrongStrength) {
            Effect(map ? map->BarrelsExplosionTemplate : none, EffectTime);
            DespawnOrDestory();
        } else if (p > T::BarrelSecondCrack) {
            Crack(1);
            Effect(map ? map->BarrelEffectTemplate : none, EffectTime);
        } else if (p > T::CrackStrength) {
            Crack(0);
        }
        if (game) game->OnBonusSkittleHit.Invoke(MyType);
        break;
    case SkittleType::Cup:
        lane.PlayHuman(Storage::HumanState::Win);
        if (game) game->OnBonusSkittleHit.Invoke(MyType);
        Effect(map ? map->CupEffectTemplate : none, LongEffectTime);
        break;
    case SkittleType::Bomb:
        lane.PlayHuman(Storage::HumanState::Win);
        if (game) game->OnBonusSkittleHit.Invoke(MyType);
        Effect(map ? map->BombEffectTemplate : none, LongEffectTime);
        // The explosion is announced only from within the screen itself, a separate test from the
        // OffScreenMargin one above.
        if (OnScreen(0) && game) game->OnBombExploded.Invoke();
        // This branch returns before the shared ending, so it has to pay for itself, and does so
        // while the bomb is still in place for the label.
        GiveReward(true);
        DespawnOrDestory();
        co_return;
    }
    FadeOut();
    GiveReward(true);
}

// The money is given first, so a missing game controller or listener costs only the label.
void Skittle::GiveReward(bool WithFlyLabel) {
    if (rewardReceived || !myLevel) return;
    rewardReceived = true;
    const Quillon::BigInteger reward = myLevel->GiveThrowOnceReward(1);
    if (!WithFlyLabel) return;
    GameController* game = GameController::Instance();
    if (!game || game->OnSkittlePaid.Count() == 0) return;
    const int count = static_cast<int>(myLevel->GetUpgradeParam(Storage::UpgradeType::Count));
    const Engine::Vector2 at = Tolvix::xScreen::ScreenPoint(GetTransform().Position());
    // One buffer for every label's amount: the label copies it.
    static std::string amount;
    // Small rows show one label per skittle. From CombinedLabelCount on, the first skittle to get
    // here shows the sum for the row and clears the flag for the others: with a reward of 5 and a
    // count of 12 in that range, one label says 60 while each skittle still pays 5.
    if (count < CombinedLabelCount) {
        Quillon::BigIntExtension::ToEString(reward, 4, amount);
        game->OnSkittlePaid.Invoke(at.x, at.y, amount);
    } else if (myLevel->needShowFlyLabel) {
        myLevel->needShowFlyLabel = false;
        Quillon::BigIntExtension::ToEString(reward * Quillon::BigInteger(count), 4, amount);
        game->OnSkittlePaid.Invoke(at.x + SplitLabelOffset, at.y, amount);
    }
}

void Skittle::ForceDestroy() {
    GiveReward(false);
    DespawnOrDestory();
}

// The pool may also destroy the skittle when its stack is full, and ignores one that is already
// idle, so a repeated call adds no second entry.
void Skittle::DespawnOrDestory() {
    if (Pool)
        Pool->Despawn(*this);
    else
        Engine::Destroy(GameObject());
}

// Call it after OnSpawn, which turns the colour white again; sorting order and layer are not reset
// there and last into the next life. A LayerID of 3 selects "Level3", a negative one keeps the
// current layer.
void Skittle::SetMyRender(Engine::Color MyColor, int MyOrder, int LayerID) {
    if (!myRenderer) return;
    myRenderer->color = MyColor;
    myRenderer->sortingOrder = MyOrder;
    if (LayerID >= 0) myRenderer->SetSortingLayer("Level" + std::to_string(LayerID));
}

} // namespace ProjectApp
