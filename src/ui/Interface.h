#pragma once
// The game's HUD: the coin balance, the progress bar and level, the level-up flow, the flying
// reward and praise labels, and the window and fade helpers every other piece uses.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "gameplay/SceneInstance.h"
#include "gameplay/StorageStructs.h"
#include "numbers/BigInteger.h"

namespace Engine {
class Button;
class CameraShaker;
class Image;
class Label;
class ParticleEffect;
class Transform;
} // namespace Engine

namespace ProjectApp {

class Level;

class Interface : public Engine::Component, public SceneInstance<Interface> {
public:
    static constexpr const char* TypeName = "Interface";
    static constexpr float PraiseLifetime = 1.5f;  // seconds
    static constexpr float LevelUpEffectDelay = 0.2f;
    static constexpr float HideWindowTime = 0.15f; // real seconds
    static constexpr float FadeStep = 0.2f;        // alpha per frame

    Engine::Label* GameRoundedCoins = nullptr;
    Engine::Label* GameClearCoins = nullptr;
    Engine::Image* GameLevelProgress = nullptr;
    Engine::Button* GameLevelUp = nullptr;
    Engine::Label* GameLevelLabel = nullptr;
    Engine::Template FlyLabelTemplate;
    Engine::Transform* FlyLabelRoot = nullptr;
    Engine::SceneObject* LevelUpWindow = nullptr;
    Engine::Label* LevelUpBonusLabel = nullptr;
    std::vector<Engine::ParticleEffect*> LevelUpEffects;
    Quillon::BigInteger levelUpBonus;
    std::vector<Engine::CameraShaker*> RushShackers;
    Engine::Template PraiseLabelTemplate;
    std::vector<Storage::SpriteVariations> PraiseLabelsNormal;
    std::vector<Storage::SpriteVariations> PraiseLabelsPerfect;
    Engine::Transform* PraiseLabelsRoot = nullptr;
    Engine::Handle<Engine::SceneObject> praiseCurrentLabel;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateGameInterface();
    void AddCoins(const Quillon::BigInteger& count);
    // A flying "+$" label at a screen point; the caller formats the amount.
    void ShowFlyLabel(float x, float y, const std::string& money);
    // The praise label of a finished ball ("Normal" or "Perfect").
    void ShowFlyLabel(const Level& lane, bool normal);
    bool LevelUpReady() const;
    void ShowLevelUp();
    void ShowLevelUpEffect();
    void CloseLevelUp();
    void GetLevelUpReward();
    static Quillon::BigInteger LevelUpBonusOf(int level);

    void OpenWindow(Engine::SceneObject& window);
    static void HideWindow(Engine::SceneObject& window);
    void FadeEffect(Engine::SceneObject& group, bool fadeIn);

private:
    Engine::Routine Fade(Engine::Handle<Engine::SceneObject> group, bool fadeIn);
};

} // namespace ProjectApp
