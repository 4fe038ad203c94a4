#pragma once
// One lane of the stack: its thrower, ball generator, floor, skittle set and three upgrades; the
// purchase and opening of a locked lane; the throw cycle; and the earning on a timer while the
// lane is scrolled far off the screen.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/localisation/Translator.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "framework/timer/TimerInfo.h"
#include "gameplay/GameplayEnums.h"
#include "numbers/BigInteger.h"
#include "storage/SavedVariables.h"

namespace Engine {
class Animator;
class BoxCollider2D;
class Button;
class Label;
class SpriteMask;
class SpriteRenderer;
class Transform;
} // namespace Engine

namespace ProjectApp {

class Ball;
class SkittleSet;

class Level : public Engine::Component {
public:
    // Vertical margin (screen pixels) of the near-the-screen test.
    static constexpr float ScreenOffset = 600.0f;

    int MyLevel = 0;
    Engine::SpriteRenderer* MySkittleGates = nullptr;
    Engine::SpriteMask* MySkittleMask = nullptr;
    Engine::Animator* BallGeneratorAnimator = nullptr;
    Engine::Animator* HumanAnimator = nullptr;
    Engine::Transform* BallGeneratorPoint = nullptr;
    Engine::Handle<Ball> MyBall;
    float ballSpeed = 0.0f;
    Engine::Animator* SkittleGenerator = nullptr;
    Engine::Transform* SkittlesNormalPoint = nullptr;
    Engine::Transform* SkittlesGeneratorPoint = nullptr;
    Engine::Handle<SkittleSet> mySkittleSet;
    bool canAutoHitSkittles = false;
    std::vector<Engine::BoxCollider2D*> MyFloor;
    Engine::Label* SpeedUpgradeLabel = nullptr;
    Engine::Label* RewardUpgradeLabel = nullptr;
    Engine::Label* CountUpgradeLabel = nullptr;
    Engine::Label* SpeedCostLabel = nullptr;
    Engine::Label* RewardCostLabel = nullptr;
    Engine::Label* CountCostLabel = nullptr;
    std::unique_ptr<Tolvix::Saves::Variables::sint> SpeedUpgrade;
    std::unique_ptr<Tolvix::Saves::Variables::sint> RewardUpgrade;
    std::unique_ptr<Tolvix::Saves::Variables::sint> CountUpgrade;
    Engine::Button* SpeedUpgradeButton = nullptr;
    Engine::Button* RewardUpgradeButton = nullptr;
    Engine::Button* CountUpgradeButton = nullptr;
    bool CanCreateBonus = false;
    Engine::Animator* LockDoor = nullptr;
    Engine::Button* BuyLevelButton = nullptr;
    Engine::SceneObject* FloorButtons = nullptr;
    Engine::SceneObject* LockButtons = nullptr;
    Engine::Label* LockCostLabel = nullptr;
    Engine::Label* LockLevelLabel = nullptr;
    std::unique_ptr<Tolvix::Saves::Variables::sbool> lineBuyed;
    bool swipeUsed = false;
    bool needShowFlyLabel = false;
    bool ballThrowStarting = false;
    int needShotsToEmotions = 0;
    bool FakeActivityUsed = false;
    bool isInScreen = false;
    Engine::SceneObject* humanGo = nullptr;
    Engine::Transform* presetTrans = nullptr;
    Quillon::TimerInfoPtr outScreenRewardTimer;

    // Right after the map made the lane and set MyLevel: the saved upgrade steps and flag.
    void Init();
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    float GetUpgradeParam(Storage::UpgradeType type) const;
    const Quillon::BigInteger& SkittleReward() const;
    int LevelForOpen() const;
    static int LevelForOpenOf(int lane);
    const Quillon::BigInteger& lineCost() const;
    const std::string& lineCostStr() const;
    bool Bought() const { return lineBuyed && lineBuyed->Value(); }

    void UpgradeLevel(Storage::UpgradeType type);
    void BuyLine();
    Quillon::BigInteger GiveThrowOnceReward(int mul);

    // The throw cycle.
    void GenerateBall();
    void ThrowBall(float force);
    // The force of the lane's own throws (and of the off-screen earning that stands for them): the
    // rush force in rush mode, otherwise the speed upgrade's place between the weakest and strongest.
    float AutoThrowForce() const;
    void ThrowFromHand();
    void StartNextBall();
    void Extract();

    void PlayHuman(Storage::HumanState state);
    bool canFeelEmotions();
    void ShowRateUs();

    void UpdateUpgradesButtons(bool refreshText);
    void UpdateUpgradesValues();
    void UpdateLockLineButtons();

    void OutScreen();
    void InScreen();
    void StartOutScreenReward();
    void EndOutScreenReward();
    float GetOutScreenRewardInterval() const;

    // The lane's sorting layer, "Level1" … "Level10".
    std::string SortingLayerName() const;
    int ThrowerCount() const;

private:
    mutable Quillon::BigInteger skittleReward{-1};
    mutable int levelForOpen = -1;
    mutable Quillon::BigInteger mLineCost{-1};
    mutable std::string mLineCostStr;
    std::string costText; // an upgrade button's price, formatted in place
    bool lockListening = false;
    bool changeListening = false;
    LanguageListener language; // the lock's "Level N"

    // Sets put on the floor wait here, one per template, to be taken again by the next throw.
    std::vector<std::pair<const Engine::Template*, Engine::Handle<SkittleSet>>> spareSets;
    Engine::SceneObject& TakeSkittleSet(const Engine::Template& build);
    void CheckLineBuyed();
    Engine::Routine Opening(bool force);
    Engine::Routine Flight();
    void ShowGpCardReward(int value, int max);
    void UpdateUpgradesButtonsOnChange() { UpdateUpgradesButtons(false); }
    void ListenLock(bool on);
    // Lanes 1 and 2 point the player at their purchase.
    bool HasBuyHint() const { return MyLevel == 1 || MyLevel == 2; }
};

} // namespace ProjectApp
