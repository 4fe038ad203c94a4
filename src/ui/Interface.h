#pragma once
// The game's HUD: the coin balance, the progress bar and level, the level-up flow, the flying
// reward and praise labels, and the window and fade helpers every other piece uses.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/localisation/Translator.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/HookList.h"
#include "engine/Subscription.h"
#include "engine/Template.h"
#include "gameplay/GameContext.h"
#include "gameplay/GameplayStructs.h"
#include "gameplay/SceneInstance.h"
#include "numbers/BigInteger.h"
#include "storage/SavedVariables.h"
#include "ui/RateUs.h"

namespace Engine {
class Button;
class CameraShaker;
class Image;
class Label;
class ParticleEffect;
class Transform;
} // namespace Engine

namespace ProjectApp {

class FlyLabel;
class GameController;
class Level;
class MapController;
class TutorialController;

class Interface : public Engine::Component, public SceneInstance<Interface> {
public:
    static constexpr const char* TypeName = "Interface";

    Interface() = default;
    // The scene's creation hands the HUD the rules it shows and drives.
    explicit Interface(GameContextPtr context) : context(std::move(context)) {}
    static constexpr float PraiseLifetime = 1.5f; // seconds
    static constexpr float LevelUpEffectDelay = 0.2f;
    static constexpr float LevelUpHandOffset = 10.0f; // design pixels under the level-up button
    static constexpr float HideWindowTime = 0.15f;    // real seconds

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

    // Settings and the invite code (InterfaceSettings.cpp).
    static constexpr const char* INVITE_KEY = "INVITE_KEY";
    Engine::SceneObject* SettingsWindow = nullptr;
    // What the sound and vibration switches show: the "on" object while on, the "off" one while off.
    Engine::SceneObject* SoundOnIndicator = nullptr;
    Engine::SceneObject* SoundOffIndicator = nullptr;
    Engine::SceneObject* VibroOnIndicator = nullptr;
    Engine::SceneObject* VibroOffIndicator = nullptr;
    Engine::Label* InviteCodeMaskLabel = nullptr;

    // Boosts, bonuses and offline income (InterfaceBoosts.cpp, InterfaceOffline.cpp).
    static constexpr std::int64_t RushSeconds = 30, BombSeconds = 30;
    static constexpr std::int64_t BoostSeconds = 300, BoostExtensionSeconds = 600;
    static constexpr int BoostsPerPeriod = 2;
    static constexpr float OfferStep = 0.2f, OfferFill = 0.025f;
    static constexpr float RewardDelay = 0.5f; // after the ad's callback
    static constexpr float BonusEffectsDelay = 0.2f;
    static constexpr int AdMultiplier = 3;
    static constexpr int OfflineMinutesCap = 1440;
    static constexpr float RushThrowForce = 0.24f;
    static constexpr float RushShake = 3.5f, RushShakeFade = 0.1f, RushShakeEvery = 0.1f;
    static constexpr float OfflineCountStep = 0.05f;
    static constexpr float OfflineThrowsPerMinute = 6.0f; // a lane's throws a minute at the first speed step
    static constexpr float BoostTick = 1.0f;              // seconds between a boost's countdown steps
    static constexpr float CardWindowDelay = 0.2f;        // seconds after the level-up window went

    Engine::SceneObject* OfflineEarning = nullptr;
    Engine::Label* OfflineEarningLabel = nullptr;
    Quillon::BigInteger offlineEarningCoins;
    Engine::SceneObject* BonusWindow = nullptr;
    Engine::Button* BonusButton = nullptr;
    Engine::Image* BonusTimer = nullptr;
    Engine::Label* BonusValue = nullptr;
    std::vector<Engine::ParticleEffect*> BonusEffects;
    Quillon::BigInteger bonusCoins;
    Engine::Button* RushButton = nullptr;
    Engine::Image* RushTimer = nullptr;
    Engine::SceneObject* RushTimerButton = nullptr;
    Engine::Image* RushTimerImage = nullptr;
    Engine::Label* RushTimerLabel = nullptr;
    Engine::SceneObject* RushScreen = nullptr;
    Engine::Template RushFloorFlameTemplate;
    Engine::Button* BombButton = nullptr;
    Engine::Image* BombTimer = nullptr;
    Engine::SceneObject* BombTimerButton = nullptr;
    Engine::Image* BombTimerImage = nullptr;
    Engine::Label* BombTimerLabel = nullptr;
    Engine::Button* BoostButton = nullptr;
    Engine::Label* BoostTimer = nullptr;
    Engine::Label* BoostTimeLabel = nullptr;
    std::vector<std::string> NotificationsTexts;
    std::unique_ptr<Tolvix::Saves::Variables::slong> endRushTime;
    std::unique_ptr<Tolvix::Saves::Variables::sint> countBoosts;
    std::unique_ptr<Tolvix::Saves::Variables::slong> endBoostTime;
    std::unique_ptr<Tolvix::Saves::Variables::slong> endBombTime;
    std::unique_ptr<Tolvix::Saves::Variables::sint> leftBoostTime;
    std::unique_ptr<Tolvix::Saves::Variables::slong> exitTime;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateGameInterface();
    // A throw's pay: the game controller holds the coins; the labels follow its notice.
    void AddCoins(const Quillon::BigInteger& count);
    // A flying "+$" label at a screen point; the caller formats the amount. Landed labels are
    // put away (PutAwayFlyLabel) and flown again.
    void ShowFlyLabel(float x, float y, std::string_view money);
    static constexpr int MaxFlyLabelStack = 8; // labels piled above one point at most
    void PutAwayFlyLabel(FlyLabel& label);
    // The praise label of a finished ball ("Normal" or "Perfect").
    void ShowFlyLabel(const Level& lane, bool normal);
    bool LevelUpReady() const;
    void ShowLevelUp();
    void ShowLevelUpEffect();
    void WatchAdForLevelUp();
    void CloseLevelUp();
    void GetLevelUpReward();
    static Quillon::BigInteger LevelUpBonusOf(int level);

    void DrawSettings();
    void ChangeVibro();
    void ChangeSound();
    void OnSettingsChange();
    void ShowInviteMask();
    // The answer to the prompt after the first reward card: a rating or a refusal ends the
    // prompts, a "later" keeps them.
    static void RateUsResult(RateUsMessageState state);

    void OpenWindow(Engine::SceneObject& window);
    static void HideWindow(Engine::SceneObject& window);
    void FadeEffect(Engine::SceneObject& group, bool fadeIn);

    void ShowRushButton();
    void ShowBombButton();
    void ShowBonusButton();
    void PickRushBarrel();
    void PickBombBonus();
    void PickBonusCup();
    void WatchAdForBonusCoins();
    void CloseBonusWindow();
    void WatchAdForBoost();
    void StartRushMode();
    void StartBombMode();
    // The cup's coins at `level` with `cheapest` the cheapest upgrade of the map.
    static Quillon::BigInteger CupBonusOf(int level, const Quillon::BigInteger& cheapest);

    // What the rules wait on (handed to them by the scene's creation).
    bool BonusOfferShown() const;
    bool OfflineIncomeShown() const;
    Quillon::BigInteger GetAllLinesEarning() const;
    Quillon::BigInteger CalculateOfflineIncome(int minutes);
    void ShowOfflineIncome();
    void WatchAdForOfflineIncome();
    void CloseOfflineIncome();
    void LaunchNotifications();
    // Unix seconds of the clock the boost, rush and bomb end times are kept in.
    static std::int64_t Now();

private:
    GameContextPtr context;
    GameController& Game() const { return Need(context, "the HUD").Game(); }
    // Without them (a scene still being built) the HUD's steps that use them do nothing.
    MapController* Map() const { return Need(context, "the HUD").map.get(); }
    TutorialController* Tutorial() const { return Need(context, "the HUD").tutorial.get(); }
    Engine::RoutineHandle rushOffer, bombOffer, bonusOffer;
    std::vector<Engine::Handle<FlyLabel>> spareFlyLabels;
    std::string coinsText, clearCoinsText; // the coin labels' texts, formatted in place
    Engine::HookId pauseHook = 0, quitHook = 0;
    bool boostWorkerRunning = false;
    LanguageListener language; // the boost button's caption
    // Level-ups collected by this HUD: an ad's callback that finds the count moved on pays nothing.
    int levelUpsPaid = 0;

    // The rules' notices the HUD answers (subscribed at Awake, undone with the HUD).
    std::vector<Engine::Subscription> gameNotices;
    void ListenToGame();
    void ShakeCameras();
    // After a ball of the lane the prompt waits for: the rating prompt, once.
    static void AskRatingAfterBall(const Level& lane);

    Engine::Routine LevelUpAfterAd(int paid);

    // Creation and start steps of the boosts: the saved clocks, resumed periods, offline income.
    void CreateBoostClocks();
    void ResumeBoosts();
    void ListenAppState(bool on);
    void OnAppPause(bool paused);
    void QuitSteps();
    Quillon::BigInteger OfflineIncomeFor(int minutes) const;
    Engine::RoutineHandle Offer(Engine::RoutineHandle& running, Engine::Button* button, Engine::Image* timer);
    Engine::Routine OfferCountdown(Engine::Button* button, Engine::Image* timer);
    // An ad a HUD button asked for is on screen or closing: a second tap waits for it.
    static bool AdOnItsWay();
    // Marks a shown offer as paid for (no longer tappable); false when it already was.
    static bool TakeOffer(Engine::Button* offer);
    void PickWithVideo(Engine::Button* offer, Engine::Routine (Interface::*afterAd)());
    Engine::Routine RushAfterAd();
    Engine::Routine RushMode();
    Engine::Routine RushShakes();
    Engine::Routine BombAfterAd();
    Engine::Routine BombMode();
    Engine::Routine BonusAfterAd();
    Engine::Routine BonusCoinsAfterAd();
    Engine::Routine BoostAfterAd();
    Engine::Routine BoostWorker();
    Engine::Routine OfflineAfterAd();
    void StartBoostWorker();
    void CountUsedProp();
};

} // namespace ProjectApp
