/*
 * Builds the stack of lanes on waking, sets up the physics layers and the ball and skittle pools,
 * and then runs timed work as routines. The bonus worker starts once both the game-start message
 * and the component's own Start have had their chance, and it picks among the bought lanes in
 * AllLevels. It talks to a lane through CanCreateBonus: the worker raises the flag and waits for
 * it to drop. The money effect and sprite fading are separate routines that check their target
 * again after each wait.
 */
#include "gameplay/MapController.h"

#include <algorithm>
#include <utility>

#include "appmsg/CtrlMsg.h"
#include "config/propLimitVOModel.h"
#include "engine/Runtime.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/Delegate.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "gameplay/Ball.h"
#include "gameplay/GameRandom.h"
#include "gameplay/LaneStack.h"
#include "gameplay/Level.h"
#include "gameplay/PhysicsLayers.h"
#include "gameplay/Skittle.h"
#include "services/PreferencesMgr.h"
#include "storage/StorageKeys.h"

namespace ProjectApp {

using Tolvix::Saves::StorageKeys;

namespace {

constexpr float BonusWaitMin = 20.0f, BonusWaitMax = 40.0f;
// The fade weight drops by 0.2 every 0.1 s, so a sprite is gone roughly half a second after its
// delay ends.
constexpr float FadeStep = 0.1f, FadeFall = 0.2f;

// Pairs of layers that never touch.
constexpr std::pair<int, int> IgnoredPairs[] = {
    {8, 9},   {8, 10},  {8, 12},  {8, 13},  {8, 14},  {9, 10},  {9, 12},  {9, 13},  {9, 14},  {11, 10},
    {11, 14}, {12, 10}, {12, 13}, {12, 14}, {13, 10}, {14, 14}, {15, 8},  {15, 9},  {15, 11}, {15, 12},
    {15, 13}, {15, 16}, {15, 17}, {15, 18}, {16, 8},  {16, 9},  {16, 11}, {16, 12}, {16, 13}, {16, 15},
    {16, 17}, {16, 18}, {17, 8},  {17, 9},  {17, 11}, {17, 12}, {17, 13}, {17, 16}, {17, 15}, {17, 18},
    {18, 8},  {18, 9},  {18, 11}, {18, 12}, {18, 13}, {18, 16}, {18, 17}, {18, 15}};

} // namespace

void MapController::ApplyCollisionMatrix() {
    for (std::size_t i = 0; i < PhysicsLayers::Rows.size(); ++i)
        Engine::Physics2D::SetLayerName(PhysicsLayers::Rows[i], "SkittlesLayer_" + std::to_string(i));
    Engine::Physics2D::SetLayerName(PhysicsLayers::ThrowZone, "ThrowZone");
    Engine::Physics2D::SetLayerName(PhysicsLayers::Pieces, "Pieces");
    Engine::Physics2D::SetLayerName(PhysicsLayers::Ball, "Ball");
    Engine::Physics2D::SetLayerName(PhysicsLayers::Fallen, "Fallen");
    for (int i = 0; i < 3; ++i)
        Engine::Physics2D::SetLayerName(PhysicsLayers::Fallen0 + i, "Fallen_" + std::to_string(i));
    // Pairs not in the table keep their collisions. Some pairs appear in both orders, such as {15,
    // 16} and {16, 15}; the second only repeats the first.
    for (const auto& [a, b] : IgnoredPairs)
        Engine::Physics2D::IgnoreLayerCollision(a, b, true);
}

void MapController::Awake() {
    Become(*this);
    AllLevels.clear();
    MaxOpenedLevel = std::make_unique<Tolvix::Saves::Variables::sint>(StorageKeys::MaxOpenedLevel,
                                                                      StorageKeys::MaxOpenedLevelDefault);
    const int lanes = MaxOpenedLevel->Value() + ExtraLanes;
    for (int i = 0; i < lanes; ++i)
        CreateNewLevel();
    ApplyCollisionMatrix();
    BallPools = std::make_unique<ObjectListPool<Ball>>(GetScene(), AllBalls);
    SkittlePools = std::make_unique<ObjectListPool<Skittle>>(GetScene(), AllSkittles);
    Quillon::CtrlDispatcher::Instance().AddListener(CtrlMsg::Game_Start,
                                                    Quillon::MakeDelegate<&MapController::OnGameStart>(this));
    listening = true;
}

void MapController::Start() {
    // Covers a game-start message that arrived while the component was not yet active; otherwise
    // OnGameStart starts the worker.
    if (gameStarted) StartBonusWorker();
}

void MapController::OnDestroy() {
    // Removal is tied to the flag Awake sets, so an object destroyed before it subscribed removes
    // nothing. The delegate has to name the same method and object as the one added.
    if (listening)
        Quillon::CtrlDispatcher::Instance().RemoveListener(
            CtrlMsg::Game_Start, Quillon::MakeDelegate<&MapController::OnGameStart>(this));
    listening = false;
    Leave(*this);
}

void MapController::OnGameStart(const std::any&) {
    gameStarted = true;
    if (IsActiveAndEnabled()) StartBonusWorker();
}

void MapController::CreateNewLevel() {
    // The count before the push is the new lane's index, so lanes number from 0 and lane 0 sits at
    // height 0.
    const int n = static_cast<int>(AllLevels.size());
    if (!LevelTemplate || !LevelScrollRect) return;
    Engine::SceneObject& lane = LevelTemplate(GetScene(), &LevelScrollRect->WorldContent());
    lane.GetTransform().SetLocalPosition({0, static_cast<float>(n) * LaneHeight, 0});
    Level* level = lane.GetComponent<Level>();
    if (!level) throw std::logic_error("the lane template has no Level");
    // Must be set before Init, which reads the saved state belonging to this lane number.
    level->MyLevel = n;
    AllLevels.push_back(level);
    level->Init();
    lane.SetName("level_" + std::to_string(n));
    LevelScrollRect->SetContentHeight(static_cast<float>(n) * LanePixels + ContentMargin);
}

int MapController::GetRandomBonus() {
    // Deals 0, 1 and 2 in shuffled order and refills only when empty, so each comes once per deal:
    // {2, 0, 1} gives 2, then 0, then 1.
    if (bonusesPool.empty()) {
        do {
            bonusesPool = {0, 1, 2};
            for (std::size_t i = bonusesPool.size() - 1; i > 0; --i)
                std::swap(bonusesPool[i], bonusesPool[GameRandom::Index(i + 1)]);
        } while (bonusesPool.front() == bonusesLastNumber);
    }
    const int first = bonusesPool.front();
    bonusesPool.erase(bonusesPool.begin());
    return first;
}

void MapController::StartBonusWorker() {
    // Start and OnGameStart can both get here; the flag lets just one worker run.
    if (isStartBonusWorker) return;
    isStartBonusWorker = true;
    StartRoutine(BonusWorker());
}

Engine::Routine MapController::BonusWorker() {
    Engine::Application& app = Engine::Runtime::Current().GetApplication();
    while (true) {
        co_await Engine::WaitWhile(
            [&app] { return app.InternetReachability() == Engine::NetworkReachability::NotReachable; });
        // Collected anew each round, so a lane bought meanwhile can be chosen in the next one.
        std::vector<Level*> bought;
        for (Level* lane : AllLevels)
            if (lane->Bought()) bought.push_back(lane);
        if (bought.empty()) co_return;
        Level* chosen = bought[GameRandom::Index(bought.size())];
        co_await Engine::WaitSeconds(GameRandom::Range(BonusWaitMin, BonusWaitMax));
        // Read after the wait, so uses made during those 20 to 40 seconds count against the limit.
        const int usedToday =
            PreferencesMgr::HasInstance() ? PreferencesMgr::Instance().TodayUsePropTimes() : 0;
        if (usedToday >= GetDailyPropLimit()) co_return;
        // With a single bought lane no bonus is requested, and the round passes on without holding
        // at the next wait unless the flag was already up.
        if (bought.size() > 1) chosen->CanCreateBonus = true;
        co_await Engine::WaitWhile([chosen] { return chosen->CanCreateBonus; });
        co_await Engine::WaitWhile([this] { return BonusOfferShown && BonusOfferShown(); });
    }
}

int MapController::GetDailyPropLimit() {
    const auto& rows = propLimitVOModel::Instance().GetList();
    // Without a table there is no allowance: no bonus skittles.
    if (rows.empty()) return 0;
    const int used = PreferencesMgr::HasInstance() ? PreferencesMgr::Instance().UsePropTimes() : 0;
    // Finds the last row whose propCount has been reached, which relies on rows sorted by rising
    // propCount. With counts 0, 5 and 10 and 7 uses, i stops at 1. Below the first row's count i
    // stays -1, and the max falls back to row 0.
    int i = -1;
    while (i + 1 < static_cast<int>(rows.size()) && used >= rows[static_cast<std::size_t>(i + 1)].propCount)
        ++i;
    return rows[static_cast<std::size_t>(std::max(i, 0))].propLimit;
}

int MapController::GetOpenedLevelCount() const {
    return static_cast<int>(
        std::count_if(AllLevels.begin(), AllLevels.end(), [](Level* l) { return l->Bought(); }));
}

void MapController::MoneyBoostEffect(bool play, bool force) {
    if (!MoneyBoostObject) return;
    Engine::ParticleSettings& settings = MoneyBoostObject->Settings();
    if (play) {
        // Cancels a stop still pending from an earlier call, which would otherwise be left to run
        // against the restarted effect.
        StopRoutine(moneyBoostStop);
        settings.prewarm = force;
        settings.looping = true;
        MoneyBoostObject->Play();
        return;
    }
    settings.prewarm = false;
    // Looping goes off at once, while the actual Stop follows after the delay.
    settings.looping = false;
    StopRoutine(moneyBoostStop);
    moneyBoostStop = StartRoutine(StopMoneyBoostLater());
}

Engine::Routine MapController::StopMoneyBoostLater() {
    co_await Engine::WaitSeconds(MoneyBoostStopDelay);
    if (MoneyBoostObject && !MoneyBoostObject->Settings().looping) MoneyBoostObject->Stop();
}

void MapController::StartFading(Engine::SpriteRenderer& sprite, float delay) {
    StartRoutine(Fading(Engine::Handle<Engine::SpriteRenderer>(sprite), delay));
}

Engine::Routine MapController::Fading(Engine::Handle<Engine::SpriteRenderer> sprite, float delay) {
    // The handle may outlive its sprite, so it is tested before the colour is read and again after
    // every wait.
    if (!sprite.alive()) co_return;
    const Engine::Color from = sprite->color;
    const Engine::Color target{1, 1, 1, 0};
    co_await Engine::WaitSeconds(delay);
    for (float i = 1.0f;; i -= FadeFall) {
        if (!sprite.alive()) co_return;
        if (i < 0) {
            Engine::Destroy(sprite->GameObject());
            co_return;
        }
        // The weight i is the share of the original colour, so the sprite whitens as it fades:
        // opaque red at 0.6 becomes (1, 0.4, 0.4, 0.6).
        sprite->color = Engine::Color::Lerp(target, from, i);
        co_await Engine::WaitSeconds(FadeStep);
    }
}

} // namespace ProjectApp
