#pragma once
// The player's progression: coins, progress toward the next level and the level itself, the
// progress and cost formulas, and saving at pause and quit.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/Component.h"
#include "engine/HookList.h"
#include "gameplay/GameCallback.h"
#include "gameplay/GameplayEnums.h"
#include "gameplay/SceneInstance.h"
#include "numbers/BigInteger.h"
#include "storage/SBigInt.h"
#include "storage/SavedVariables.h"

namespace ProjectApp {

class Level;

class GameController : public Engine::Component, public SceneInstance<GameController> {
public:
    static constexpr const char* TypeName = "GameController";
    // What the developer hotkey Return adds.
    static constexpr std::int64_t HotkeyCoins = 100000000000;
    static constexpr int HotkeyLevels = 50;
    // The developer hotkeys (Space fills the level bar, Return adds coins, L adds levels): on in
    // debug builds, off in release ones; the developer window's switch sets them either way.
    // They never act while a text field has the keyboard.
    static inline std::optional<bool> HotkeySwitch;
    static bool HotkeysOn();

    std::unique_ptr<Tolvix::Saves::Variables::SBigInt> SavedCoins;
    Quillon::BigInteger Coins;
    std::unique_ptr<Tolvix::Saves::Variables::sint> CurrentLevel;
    std::unique_ptr<Tolvix::Saves::Variables::SBigInt> SavedCurrentProgress;
    Quillon::BigInteger CurrentProgress;
    // The rules' notices, in the order the HUD and the card layer hear them (see "The game
    // tier's notices" in docs/ARCHITECTURE.md). OnChangeProgress comes first: the HUD's figures
    // are redrawn before anything that waits on the coins looks at them.
    GameCallback OnChangeProgress; // coins, progress or level: what the HUD's figures show
    GameCallback OnChangeCoins;
    GameCallback OnChangeLevel;
    GameEvent<const ProjectApp::Level&> OnLineBuyed;
    // A lane's opening finished, or an upgrade reached a card mark: the card layer may offer one.
    GameCallback OnCardChance;
    GameEvent<ProjectApp::Level&> OnBallFinished;            // before the lane's next ball
    GameEvent<const ProjectApp::Level&, bool> OnBallPraised; // true: "Normal", false: "Perfect"
    GameCallback OnBombExploded;                             // a bomb ball went off on screen
    GameEvent<Storage::SkittleType> OnBonusSkittleHit;       // knocked off screen: its offer
    // A knocked skittle's pay as its flying label shows it, at a screen point.
    GameEvent<float, float, std::string_view> OnSkittlePaid;

    // Every spend and every payment other than a throw's (which also fills the progress bar)
    // goes through here: the balance, then its label and whoever waits on it, in the same frame.
    void ChangeCoins(const Quillon::BigInteger& delta);
    // A throw's pay: the balance and the progress bar both grow by it.
    void EarnCoins(const Quillon::BigInteger& count);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    int Level() const { return CurrentLevel->Value(); }
    // Progress that finishes `level`; a negative level means the current one.
    Quillon::BigInteger NeedProgress(int level = -1) const;
    static Quillon::BigInteger NeedProgressOf(int level);
    static std::int64_t GetCustomNeedProgress(float a, float m);
    static Quillon::BigInteger GetCustomNeedProgressBigInt(int a, int m);
    int BalanceMult() const { return GetGlobalX(Level()); }
    static int GetGlobalX(int level);

    Quillon::BigInteger GetUpgradeCost(Storage::UpgradeType type, const ProjectApp::Level& lane) const;
    static Quillon::BigInteger GetSpeedUpgradeCost(int level, const Quillon::BigInteger& reward,
                                                   int speedUpgrade);
    static Quillon::BigInteger GetRewardUpgradeCost(int level, const Quillon::BigInteger& reward,
                                                    int rewardUpgrade);
    static Quillon::BigInteger GetCountUpgradeCost(int level, const Quillon::BigInteger& reward,
                                                   int countUpgrade);

    static bool IsNewUser();
    void SaveGameWhenQuit();
    // Off: pause and quit write nothing (after the data was cleared, or a script failed).
    void SetSaving(bool on) { saving = on; }

private:
    bool saving = true;
    Engine::HookId pauseHook = 0;
    Engine::HookId quitHook = 0;
    void OnPause(bool paused);
    void OnQuit();
};

} // namespace ProjectApp
