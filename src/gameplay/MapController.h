#pragma once
// The lane stack and everything shared by its lanes: templates and pictures, the ball and skittle
// pools, the mode flags (rush, bomb, double money), the bonus worker and the fading helper.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Template.h"
#include "engine/art/Color.h"
#include "engine/render/Sprite.h"
#include "gameplay/GameCallback.h"
#include "gameplay/ObjectListPool.h"
#include "gameplay/SceneInstance.h"
#include "gameplay/SkittleSetTemplate.h"
#include "storage/SavedVariables.h"

namespace Engine {
class ParticleEffect;
class SpriteRenderer;
} // namespace Engine

namespace ProjectApp {

class Ball;
class LaneStack;
class Level;
class Skittle;

class MapController : public Engine::Component, public SceneInstance<MapController> {
public:
    static constexpr const char* TypeName = "MapController";
    static constexpr float LaneHeight = 4.25f; // world units between lanes (425 pixels)
    static constexpr float LanePixels = 425.0f;
    // Pixels above the last lane's bottom: the lane itself, a lane's height for the "coming soon"
    // sign (a place of its own, and the stack rests on whole lanes at the top too) and the top bar.
    static constexpr float ContentMargin = 2 * LanePixels + 200.0f;
    static constexpr int ExtraLanes = 4;                // locked lanes above the highest bought one
    static constexpr float MoneyBoostStopDelay = 10.0f; // seconds

    std::vector<Level*> AllLevels;
    LaneStack* LevelScrollRect = nullptr;
    Engine::Template LevelTemplate;
    std::vector<Engine::SpritePtr> LevelBgs;
    std::vector<Engine::Template> Humans;
    std::vector<Engine::Template> AllBalls;
    Engine::Color SkittleSecondLayerColor = Engine::Color::White();
    std::vector<Engine::Template> AllSkittles;
    std::vector<SkittleSetTemplate> AllSkittleSets;
    Engine::Template NormalCollider;
    Engine::Template BonusSkittleSet;
    std::vector<Engine::Template> BonusSkittles;
    Engine::Template BarrelEffectTemplate, BarrelsExplosionTemplate, CupEffectTemplate;
    std::vector<Engine::Template> AllBreakableBottles;
    Engine::Template MelonBreakTemplate, SparkEffectTemplate, BurgerBreakableTemplate, BurgerEffectTemplate;
    std::vector<Engine::Template> DynamiteBreakableTemplates;
    Engine::Template DynamiteEffectTemplate;
    std::vector<Engine::Template> PhoneBreakableTemplates;
    Engine::Template PhoneEffectTemplate;
    std::vector<Engine::Template> BearBreakableTemplates;
    Engine::Template BearEffectTemplate, BearLittleEffectTemplate;
    std::vector<Engine::Template> VineBreakableTemplates;
    Engine::Template VineEffectTemplate;
    std::vector<Engine::Template> BulbBreakableTemplates;
    Engine::Template BulbEffectTemplate;
    Engine::Template RushFlameTemplate;
    Engine::SpritePtr BombTemplate;
    Engine::Template BombSparksTemplate, BombEffectTemplate;
    Engine::ParticleEffect* MoneyBoostObject = nullptr;
    Engine::Template UpgradeEffectTemplate;
    bool InRush = false;
    bool InBombMode = false;
    bool InBoost = false;
    int bonusesLastNumber = 0;
    // Whether the HUD's bonus-cup offer is up: the next bonus skittle waits for it. Handed in by
    // the scene's creation; none means there is no such offer.
    std::function<bool()> BonusOfferShown;
    GameCallback OnBombModeStart;
    GameCallback OnBombModeEnd;
    std::unique_ptr<Tolvix::Saves::Variables::sint> MaxOpenedLevel;
    std::vector<int> bonusesPool;
    bool isStartBonusWorker = false;
    std::unique_ptr<ObjectListPool<Ball>> BallPools;
    std::unique_ptr<ObjectListPool<Skittle>> SkittlePools;

    // Builds the stack: set every template before the map's object becomes active.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CreateNewLevel();
    int GetRandomBonus();
    void StartBonusWorker();
    int GetOpenedLevelCount() const;
    static int GetDailyPropLimit();
    void MoneyBoostEffect(bool play, bool force);
    // Fades a sprite out in five steps of 0.1 s after `delay`, then destroys its object.
    void StartFading(Engine::SpriteRenderer& sprite, float delay);
    // The game start has been announced (the bonus worker waits for it).
    bool IsGameStarted() const { return gameStarted; }

    // Applies the collision matrix of the lane layers.
    static void ApplyCollisionMatrix();

private:
    bool gameStarted = false;
    bool listening = false;
    Engine::RoutineHandle moneyBoostStop;

    Engine::Routine BonusWorker();
    Engine::Routine StopMoneyBoostLater();
    Engine::Routine Fading(Engine::Handle<Engine::SpriteRenderer> sprite, float delay);
    void OnGameStart(const std::any&);
};

} // namespace ProjectApp
