/*
 * Runs one lane from locked door to endless throws. Init opens the saved steps, Start builds the
 * thrower and floor, and CheckLineBuyed either listens for the level and coins that unlock the
 * lane or opens it and makes the first ball. On screen, ThrowBall gathers speed, Flight moves the
 * ball and StartNextBall makes the next one; off screen, a timer pays for throws instead.
 * GetUpgradeParam feeds all of these, so rush and boost modes act without changing the saved
 * steps. Prices and payments go through GameController, whose notices redraw the buttons.
 */
#include "gameplay/Level.h"

#include <algorithm>
#include <fmt/format.h>

#include "channel/ChannelMgr.h"
#include "config/GpCardConstVOStatic.h"
#include "config/localisation/TranslatorTools.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "framework/Delegate.h"
#include "framework/log/LogUtil.h"
#include "framework/storage/PrefsUtil.h"
#include "framework/timer/TimerUtil.h"
#include "gameplay/Ball.h"
#include "gameplay/GameController.h"
#include "gameplay/GameRandom.h"
#include "gameplay/GameplayConstants.h"
#include "gameplay/MapController.h"
#include "gameplay/SkittleSet.h"
#include "gameplay/TutorialController.h"
#include "gameplay/xScreen.h"
#include "numbers/BigIntExtension.h"
#include "platform/DesignAnalytics.h"
#include "storage/StorageKeys.h"

namespace ProjectApp {

using Quillon::BigInteger;
using Storage::BallState;
using Storage::UpgradeType;
using Tolvix::Saves::StorageKeys;
using Tolvix::Saves::Variables::sbool;
using Tolvix::Saves::Variables::sint;

namespace {

// Limits on the stored steps. Less the step bases below, speed 200 - 100 and reward 199 - 99 both
// show as 100, matching ShownMax; count is shown as stored.
constexpr int SpeedLimit = 200, RewardLimit = 199, CountLimit = 10;
constexpr int ShownMax = 100, CountShownMax = 10;
constexpr float OpeningDoorWait = 0.2f, OpeningFadeWait = 0.25f;
constexpr float FlightStep = 0.001f;
constexpr float FlightSpeed = 50.0f, FlightSpin = -70.0f;
// In rush mode an automatic throw asks for 0.26, but the reward interval caps it at 0.24, and
// ThrowBall caps the first push at 0.24 too.
constexpr float RushForce = 0.26f, RushForceLimit = 0.24f, RushFirstForce = 0.24f;
constexpr float SwipeBoost = 0.5f;
// The speed upgrade's parameter: a hundredth a step (1 at the first step, 100), 2 in rush mode; a
// throw gains a tenth of it on top of its force.
constexpr float SpeedParamPerStep = 0.01f, RushSpeedParam = 2.0f, ThrowGainPerSpeed = 0.1f;
// The shown level of an upgrade is its step less the step before the first.
constexpr int SpeedStepBase = 100, RewardStepBase = 99;
constexpr float BoostRewardFactor = 2.0f; // the x2 boost
constexpr int BombRewardFactor = 3;
constexpr int LaneLayers = 10; // sorting layers "Level1" ... "Level10", taken in turn
// Throws between two cheers of the thrower: from FirstEmotionShots for a new lane, then from EmotionShots.
constexpr std::pair<int, int> FirstEmotionShots{5, 7}, EmotionShots{5, 8};
// A fast lane's generator shows its set now and then with a delay (seconds), or fakes activity.
constexpr float GeneratorShowChance = 0.5f, GeneratorShowMaxDelay = 0.5f;
constexpr float OutScreenDistance = 0.18f;
// Where the tutorial's hands point, in world units from the control's centre (up is negative).
constexpr float BuyHandOffset = 0.2f, UpgradeHandOffset = -0.2f;

// Wraps the lane number round the list: lane 4 of 3 entries takes entry 1. An empty list gives 0,
// so callers that index the list must test for empty first.
template <class T> std::size_t Pick(int lane, const std::vector<T>& list) {
    return list.empty() ? 0 : static_cast<std::size_t>(lane) % list.size();
}

GameController& Game() {
    GameController* game = GameController::Instance();
    if (!game) throw std::logic_error("a lane needs the game controller");
    return *game;
}

// Maps the speed parameter 1 to 2 onto the throw force range: 1 gives 0.025, 1.5 gives 0.125, and
// 2 or more gives 0.225.
float SpeedForce(float speedParam) {
    const float t = std::clamp(speedParam - 1.0f, 0.0f, 1.0f);
    return Storage::Constants::MinThrowForce +
           (Storage::Constants::MaxThrowForce - Storage::Constants::MinThrowForce) * t;
}

bool InRush() {
    MapController* map = MapController::Instance();
    return map && map->InRush;
}

} // namespace

// MyLevel must be set first, as it is part of the storage keys, and this must run before anything
// reads a step or asks whether the lane is bought.
void Level::Init() {
    SpeedUpgrade = std::make_unique<sint>(StorageKeys::Lane(MyLevel, StorageKeys::SpeedUpgrade),
                                          StorageKeys::SpeedUpgradeDefault);
    RewardUpgrade = std::make_unique<sint>(StorageKeys::Lane(MyLevel, StorageKeys::RewardUpgrade),
                                           StorageKeys::RewardUpgradeDefault);
    CountUpgrade = std::make_unique<sint>(StorageKeys::Lane(MyLevel, StorageKeys::CountUpgrade),
                                          StorageKeys::CountUpgradeDefault);
    lineBuyed = std::make_unique<sbool>(StorageKeys::Lane(MyLevel, StorageKeys::Buyed),
                                        StorageKeys::BuyedDefault(MyLevel));
}

std::string Level::SortingLayerName() const {
    // Lanes 0 to 9 use "Level1" to "Level10" and lane 10 starts again at "Level1".
    return "Level" + std::to_string(MyLevel % LaneLayers + 1);
}

int Level::ThrowerCount() const {
    MapController* map = MapController::Instance();
    // At least 1, because PlayHuman takes the lane number modulo this.
    return map && !map->Humans.empty() ? static_cast<int>(map->Humans.size()) : 1;
}

void Level::Start() {
    language.Listen([this] {
        // A bought lane must skip this, since UpdateLockLineButtons hides FloorButtons, where its
        // upgrade controls are.
        if (!Bought()) UpdateLockLineButtons();
    });
    MapController& map = *MapController::Instance();
    const std::string layer = SortingLayerName();
    if (MySkittleGates) MySkittleGates->SetSortingLayer(layer);
    if (MySkittleMask) {
        MySkittleMask->frontSortingLayer = layer;
        MySkittleMask->backSortingLayer = layer;
    }
    // The closed door must cover the gates, which now draw on the lane's layer.
    if (LockDoor)
        for (auto* sprite : LockDoor->GameObject().GetComponentsInChildren<Engine::SpriteRenderer>(true))
            sprite->SetSortingLayer(layer);
    if (SpeedUpgradeLabel) SpeedUpgradeButton = SpeedUpgradeLabel->GetComponentInParent<Engine::Button>(true);
    if (RewardUpgradeLabel)
        RewardUpgradeButton = RewardUpgradeLabel->GetComponentInParent<Engine::Button>(true);
    if (CountUpgradeLabel) CountUpgradeButton = CountUpgradeLabel->GetComponentInParent<Engine::Button>(true);
    // The upper bound is exclusive, so a new lane waits 5 or 6 shots.
    needShotsToEmotions = GameRandom::Range(FirstEmotionShots.first, FirstEmotionShots.second);

    Engine::Transform* preset = GetTransform().Find("Preset");
    if (preset && !map.Humans.empty()) {
        // The entry in Humans is called as a builder and makes the thrower under the preset; the
        // ball later hangs on its BallPoint/Point.
        Engine::SceneObject& human = map.Humans[Pick(MyLevel, map.Humans)](GetScene(), preset);
        humanGo = &human;
        if (Engine::Transform* ballPoint = human.GetTransform().Find("BallPoint")) {
            BallGeneratorAnimator = ballPoint->Object().GetComponent<Engine::Animator>();
            BallGeneratorPoint = ballPoint->Find("Point");
        }
        HumanAnimator = human.GetComponent<Engine::Animator>();
        // Stays hidden behind the door until Opening shows it.
        human.SetActive(false);
    }
    if (Engine::Transform* window = GetTransform().Find("Preset/Window"); window && !map.LevelBgs.empty())
        if (auto* bg = window->Object().GetComponent<Engine::SpriteRenderer>())
            bg->sprite = map.LevelBgs[Pick(MyLevel, map.LevelBgs)];
    if (Engine::Transform* floor = GetTransform().Find("Preset/Floor");
        floor && map.NormalCollider && !map.AllSkittleSets.empty()) {
        // One floor collider per bottom line, each on its own physics layer, so that line i
        // carries just the skittles of SkittlesLayer_i.
        const auto& lines = map.AllSkittleSets[Pick(MyLevel, map.AllSkittleSets)].BottomLines;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            Engine::SceneObject& collider = map.NormalCollider(GetScene(), floor);
            Engine::Vector3 p = collider.GetTransform().LocalPosition();
            p.y = lines[i];
            collider.GetTransform().SetLocalPosition(p);
            const int physicsLayer = Engine::Physics2D::NameToLayer("SkittlesLayer_" + std::to_string(i));
            // A negative number means that no such layer exists; the collider then keeps the layer
            // it was built with.
            if (physicsLayer >= 0) collider.SetLayer(physicsLayer);
            if (auto* box = collider.GetComponent<Engine::BoxCollider2D>()) MyFloor.push_back(box);
        }
    }
    // Without a preset FixedUpdate cannot place the lane on the screen and leaves its on-screen
    // state alone.
    presetTrans = preset;

    GameController& game = Game();
    // The delegates compare equal by object and method, which is how OnDestroy removes exactly
    // these two.
    game.OnChangeCoins += Quillon::MakeDelegate<&Level::UpdateUpgradesButtonsOnChange>(this);
    game.OnChangeLevel += Quillon::MakeDelegate<&Level::UpdateUpgradesButtonsOnChange>(this);
    changeListening = true;
    // Must come after the thrower is built and its ball point found: opening a bought lane shows
    // the thrower and hangs a ball there.
    CheckLineBuyed();
    UpdateUpgradesValues();
}

void Level::OnDestroy() {
    if (GameController* game = GameController::Instance()) {
        if (changeListening) {
            game->OnChangeCoins -= Quillon::MakeDelegate<&Level::UpdateUpgradesButtonsOnChange>(this);
            game->OnChangeLevel -= Quillon::MakeDelegate<&Level::UpdateUpgradesButtonsOnChange>(this);
        }
    }
    changeListening = false;
    ListenLock(false);
    // The timer's callback holds a bare `this`, so it must not outlive the lane.
    EndOutScreenReward();
}

void Level::ListenLock(bool on) {
    GameController* game = GameController::Instance();
    // GameEvent keeps duplicates and removes one at a time, so registering twice would leave a
    // listener behind; the flag prevents that.
    if (!game || on == lockListening) return;
    if (on) {
        game->OnChangeLevel += Quillon::MakeDelegate<&Level::UpdateLockLineButtons>(this);
        game->OnChangeCoins += Quillon::MakeDelegate<&Level::UpdateLockLineButtons>(this);
    } else {
        game->OnChangeLevel -= Quillon::MakeDelegate<&Level::UpdateLockLineButtons>(this);
        game->OnChangeCoins -= Quillon::MakeDelegate<&Level::UpdateLockLineButtons>(this);
    }
    lockListening = on;
}

void Level::CheckLineBuyed() {
    if (Bought()) {
        // The forced form skips the animation. Opening(false) ends by calling this method, and
        // passing true here is what stops the two from calling each other endlessly.
        StartRoutine(Opening(true));
        GenerateBall();
        UpdateUpgradesButtons(true);
        UpdateUpgradesValues();
    } else {
        ListenLock(true);
        UpdateLockLineButtons();
    }
}

float Level::GetUpgradeParam(UpgradeType type) const {
    switch (type) {
    case UpgradeType::Speed:
        // Rush mode replaces the upgrade instead of adding to it; otherwise step 150 gives 1.5.
        if (InRush()) return RushSpeedParam;
        return static_cast<float>(SpeedUpgrade->Value()) * SpeedParamPerStep;
    case UpgradeType::Reward: {
        // Step 102 gives 3, or 6 while the x2 boost runs.
        float reward = static_cast<float>(RewardUpgrade->Value() - RewardStepBase);
        MapController* map = MapController::Instance();
        if (map && map->InBoost) reward *= BoostRewardFactor;
        return reward;
    }
    case UpgradeType::Count:
        return static_cast<float>(CountUpgrade->Value());
    }
    return 0.0f;
}

const BigInteger& Level::SkittleReward() const {
    // A negative value marks the cache as empty. The base pay is ten to the lane number, so lane 3
    // pays 1000 a skittle; MyLevel must not change once this is filled.
    if (skittleReward < 0) skittleReward = BigInteger::Pow(BigInteger(10), BigInteger(MyLevel));
    return skittleReward;
}

int Level::LevelForOpenOf(int lane) {
    if (lane <= 0) return 0;
    // Starting at -1 makes the sum a zero-based level: lane 1 opens at 4, lane 2 at 9, lane 7 at
    // 37. The extra term depends on the lane, not on i, so from lane 10 on it is added to each
    // earlier step too: lane 10 needs -1 + 20 + 30 + 32 = 81.
    int sum = -1;
    for (int i = 0; i < lane; ++i)
        sum += 2 * (lane / 10) + (i < 6 ? 5 : 8);
    return sum;
}

int Level::LevelForOpen() const {
    if (levelForOpen < 0) levelForOpen = LevelForOpenOf(MyLevel);
    return levelForOpen;
}

const BigInteger& Level::lineCost() const {
    if (mLineCost < 0) {
        // A lane costs what its own speed upgrade costs at step 100: lane 1 is 2 * 5 * 10 = 100.
        // The text is cached together with the number.
        mLineCost = GameController::GetSpeedUpgradeCost(MyLevel, SkittleReward(), 100);
        mLineCostStr = Quillon::BigIntExtension::ToEString(mLineCost, 4);
    }
    return mLineCost;
}

const std::string& Level::lineCostStr() const {
    // Called for its side effect: it fills the text on first use.
    lineCost();
    return mLineCostStr;
}

void Level::UpdateLockLineButtons() {
    const int need = LevelForOpen();
    const int cur = Game().Level();
    if (FloorButtons) FloorButtons->SetActive(false);
    if (LockButtons && LockButtons->GetTransform().ChildCount() >= 2) {
        // Child 0 is the buy side, shown once the level is reached; child 1 is the level notice,
        // shown before that.
        LockButtons->GetTransform().GetChild(0).Object().SetActive(cur >= need);
        LockButtons->GetTransform().GetChild(1).Object().SetActive(cur < need);
    }
    if (cur < need) {
        // Levels count from 0 inside but from 1 on screen, so a need of 4 reads as 5.
        if (LockLevelLabel)
            LockLevelLabel->SetText(fmt::format("{0} {1}", TranslatorTools::GetTranslate("level"), need + 1));
        return;
    }
    if (LockCostLabel) LockCostLabel->SetText(lineCostStr());
    if (HasBuyHint() && Game().Coins >= lineCost() && LockButtons &&
        LockButtons->GetTransform().ChildCount() > 0)
        if (TutorialController* tutorial = TutorialController::Instance())
            tutorial->ShowTutorial(LockButtons->GetTransform().GetChild(0), {0, BuyHandOffset, 0},
                                   TutorialController::BuyLaneHint, Storage::TutorialHandType::Tap, true);
}

void Level::BuyLine() {
    GameController& game = Game();
    if (game.Coins < lineCost()) return;
    // The notices fire inside this call, while the lane still counts as locked; lineBuyed is set
    // only afterwards.
    game.ChangeCoins(-lineCost());
    // Set before Opening starts, because Opening ends in CheckLineBuyed, which would otherwise
    // treat the lane as locked and listen again.
    lineBuyed->SetValue(true);
    // Makes the lane's first GenerateBall use the plain "Show" of the skittle generator.
    FakeActivityUsed = true;
    StartRoutine(Opening(false));
    MapController& map = *MapController::Instance();
    map.CreateNewLevel();
    // The maximum keeps the record from dropping when a lower lane is bought later.
    map.MaxOpenedLevel->SetValue(std::max(map.MaxOpenedLevel->Value(), MyLevel));
    if (ChannelMgr::HasInstance()) {
        if (MyLevel == 1 && GameController::IsNewUser())
            ChannelMgr::Instance().SendStatisticEventWithParam("new_user_arrive", "first_unlock_stage");
        // Lanes are reported from 1, so lane 0 counts as stage 1.
        ChannelMgr::Instance().SendStatisticEventWithParam("stage_unlock", std::to_string(MyLevel + 1));
    }
    if (MyLevel == 2)
        if (TutorialController* tutorial = TutorialController::Instance();
            tutorial && tutorial->TutorialWindow)
            tutorial->ShowTutorial(tutorial->TutorialWindow->GetTransform(), {0, 0, 0},
                                   TutorialController::ScrollHint, Storage::TutorialHandType::Scroll, true);
    const std::string line = std::to_string(MyLevel + 1);
    Platform::DesignAnalytics::AddDesignEvent("BuyLine:" + line);
    game.OnLineBuyed.Invoke(*this);
}

Engine::Routine Level::Opening(bool force) {
    if (!force) {
        // Stops the lock listeners before the first wait; a coin change during the animation would
        // otherwise hide FloorButtons again.
        ListenLock(false);
        if (LockDoor) LockDoor->Play("Hide");
        if (HasBuyHint())
            if (TutorialController* tutorial = TutorialController::Instance())
                tutorial->HideTutorial(Storage::TutorialType::Hand, TutorialController::BuyLaneHint);
        // The lock buttons start to fade 0.2 s after the door moves, and the upgrade buttons come
        // in 0.25 s after that.
        co_await Engine::WaitSeconds(OpeningDoorWait);
        if (LockButtons) StartRoutine(Engine::GroupFader::Fade(LockButtons->GetHandle(), false));
        co_await Engine::WaitSeconds(OpeningFadeWait);
        if (FloorButtons) StartRoutine(Engine::GroupFader::Fade(FloorButtons->GetHandle(), true));
    } else if (FloorButtons) {
        FloorButtons->SetActive(true);
        // A fader may have been left transparent; without an animation to raise it, the alpha is
        // set at once.
        if (auto* fader = FloorButtons->GetComponent<Engine::GroupFader>()) fader->alpha = 1.0f;
        if (LockButtons) LockButtons->SetActive(false);
    }
    if (LockDoor) LockDoor->GameObject().SetActive(false);
    if (humanGo) humanGo->SetActive(true);
    PlayHuman(Storage::HumanState::Idle);
    // Now that the door is gone, the bought branch makes the first ball and prices the buttons.
    if (!force) CheckLineBuyed();
    Game().OnCardChance.Invoke();
}

void Level::UpgradeLevel(UpgradeType type) {
    GameController& game = Game();
    // Taken before the step goes up, since the price is read from the current step; the same
    // amount is then paid below. The step limits are kept by UpdateUpgradesButtons, which disables
    // the button.
    const BigInteger cost = game.GetUpgradeCost(type, *this);
    if (game.Coins < cost) return;
    switch (type) {
    case UpgradeType::Count:
        CountUpgrade->SetValue(CountUpgrade->Value() + 1);
        // Count is passed as stored, while reward and speed first lose their step base, so all
        // three are compared as shown levels.
        ShowGpCardReward(CountUpgrade->Value(), CountShownMax);
        break;
    case UpgradeType::Reward:
        RewardUpgrade->SetValue(RewardUpgrade->Value() + 1);
        ShowGpCardReward(RewardUpgrade->Value() - RewardStepBase, ShownMax);
        break;
    case UpgradeType::Speed:
        SpeedUpgrade->SetValue(SpeedUpgrade->Value() + 1);
        ShowGpCardReward(SpeedUpgrade->Value() - SpeedStepBase, ShownMax);
        break;
    }
    UpdateUpgradesValues();
    // Paid once the new level is in, so the buttons redraw at its price.
    game.ChangeCoins(-cost);
    if (TutorialController* tutorial = TutorialController::Instance())
        tutorial->HideTutorial(Storage::TutorialType::Hand, TutorialController::UpgradeHint);
}

void Level::ShowGpCardReward(int value, int max) {
    MapController* map = MapController::Instance();
    // Nothing is offered before the game has started.
    if (!map || !map->IsGameStarted()) return;
    Quillon::LogUtil::Log("ShowGpCardReward " + std::to_string(value));
    const int every = GpCardConstVOStatic::GpCardPopUpgradeCnt;
    // The maximum is always due. Otherwise -1 means each positive level, a positive setting means
    // its multiples (with 25: 25, 50, 75), and 0 leaves only the maximum.
    const bool due = value == max || (value > 0 && (every == -1 || (every > 0 && value % every == 0)));
    if (due) Game().OnCardChance.Invoke();
}

void Level::UpdateUpgradesButtons(bool refreshText) {
    GameController& game = Game();
    struct Row {
        UpgradeType type;
        int step, limit;
        Engine::Button* button;
        Engine::Label* label;
    };
    // The stored steps are compared with the stored limits here, whereas UpdateUpgradesValues
    // works with the shown ones.
    const Row rows[] = {
        {UpgradeType::Speed, SpeedUpgrade->Value(), SpeedLimit, SpeedUpgradeButton, SpeedUpgradeLabel},
        {UpgradeType::Reward, RewardUpgrade->Value(), RewardLimit, RewardUpgradeButton, RewardUpgradeLabel},
        {UpgradeType::Count, CountUpgrade->Value(), CountLimit, CountUpgradeButton, CountUpgradeLabel}};
    for (const Row& row : rows) {
        if (row.step < row.limit) {
            const BigInteger cost = game.GetUpgradeCost(row.type, *this);
            // Affordability is worked out again on each coin or level notice, so the button
            // follows the balance.
            if (row.button) row.button->interactable = game.Coins >= cost;
            if (refreshText && row.label) {
                // Writes into the member costText, so its storage is reused from one redraw to the
                // next.
                Quillon::BigIntExtension::ToEString(cost, 4, costText);
                costText.insert(0, 1, '$');
                row.label->SetText(costText);
            }
            // Only an upgrade that can be paid for right now gets the hand.
            if (Bought() && row.button && row.button->interactable)
                if (TutorialController* tutorial = TutorialController::Instance())
                    tutorial->ShowTutorial(row.button->GetTransform(), {0, UpgradeHandOffset, 0},
                                           TutorialController::UpgradeHint,
                                           Storage::TutorialHandType::TapInverse, true);
        } else if (row.button) {
            // At the limit there is no next price; the label is left for UpdateUpgradesValues to
            // set.
            row.button->interactable = false;
        }
    }
}

void Level::UpdateUpgradesValues() {
    // Runs first so that "MAX" is written last and is not replaced by a price.
    UpdateUpgradesButtons(true);
    struct Row {
        int limit, value;
        Engine::Label* level;
        Engine::Label* price;
    };
    // The fields named CostLabel take the shown level and those named UpgradeLabel take the price.
    // Speed step 137 shows as 37.
    const Row rows[] = {
        {ShownMax, SpeedUpgrade->Value() - SpeedStepBase, SpeedCostLabel, SpeedUpgradeLabel},
        {ShownMax, RewardUpgrade->Value() - RewardStepBase, RewardCostLabel, RewardUpgradeLabel},
        {CountShownMax, CountUpgrade->Value(), CountCostLabel, CountUpgradeLabel}};
    for (const Row& row : rows) {
        if (row.level) row.level->SetText(std::to_string(row.value));
        if (row.value >= row.limit && row.price) {
            row.price->SetText("MAX");
            if (auto* rect = row.price->GetComponent<Engine::UIRect>()) {
                // "MAX" gets the whole button: the label is stretched over its parent and put back
                // at its origin.
                rect->Stretch();
                row.price->GetTransform().SetLocalPosition({0, 0, 0});
            }
        }
    }
    const float speed = GetUpgradeParam(UpgradeType::Speed);
    // Both generators take the speed parameter, so new balls and skittles keep pace with faster
    // throws, in rush mode too.
    if (BallGeneratorAnimator) BallGeneratorAnimator->SetSpeed(speed);
    if (SkittleGenerator) SkittleGenerator->SetSpeed(speed);
}

void Level::FixedUpdate() {
    if (!Bought()) {
        // A locked lane needs nothing per step but this check; without it the buy button would not
        // follow the balance.
        if (BuyLevelButton) BuyLevelButton->interactable = Game().Coins >= lineCost();
        return;
    }
    if (!presetTrans) return;
    const float y = Tolvix::xScreen::ScreenPoint(presetTrans->Position()).y;
    // ScreenOffset widens the band on both edges, so a lane just outside the screen still counts
    // as visible.
    if (y > -ScreenOffset && y < Tolvix::xScreen::ScreenHeight() + ScreenOffset)
        InScreen();
    else
        OutScreen();
}

void Level::OutScreen() {
    // Called on each physics step, so it acts only on the step where the lane leaves the screen.
    if (!isInScreen) return;
    isInScreen = false;
    if (!outScreenRewardTimer) StartOutScreenReward();
}

void Level::InScreen() {
    if (isInScreen) return;
    // Must be set before StartNextBall, which chooses between a real ball and the timer by this
    // flag.
    isInScreen = true;
    // Balls resume only if the timer had taken over; otherwise the lane's ball is still in play.
    if (outScreenRewardTimer) {
        EndOutScreenReward();
        StartNextBall();
    }
}

float Level::AutoThrowForce() const {
    return InRush() ? RushForce : SpeedForce(GetUpgradeParam(UpgradeType::Speed));
}

// Seconds between payments off screen, a fixed distance over the throw force: 0.18 / 0.025 = 7.2 s
// at speed step 100, 0.8 s at step 200 and 0.75 s in rush mode. The force never falls below the
// minimum throw, so the divisor is not zero.
float Level::GetOutScreenRewardInterval() const {
    return OutScreenDistance /
           std::clamp(AutoThrowForce(), 0.0f, InRush() ? RushForceLimit : Storage::Constants::MaxThrowForce);
}

void Level::StartOutScreenReward() {
    // Ends a running timer first, so that a lane never pays from two at once.
    EndOutScreenReward();
    Quillon::Timer* timer = Quillon::TimerUtil::GlobalTimer();
    if (!timer) return;
    // Read once when the timer starts; the count and reward are read again at each payment.
    const float interval = GetOutScreenRewardInterval();
    // Shared, so the flag lives on between firings and across copies of the callback. The first
    // firing only clears it and pays nothing.
    auto first = std::make_shared<bool>(true);
    outScreenRewardTimer = timer->AddLoopTimer(interval, [this, first](Quillon::TimerInfo&) {
        if (*first) {
            *first = false;
            return;
        }
        // Pays as if the whole set had been knocked down, one skittle for each count step.
        GiveThrowOnceReward(static_cast<int>(GetUpgradeParam(UpgradeType::Count)));
    });
}

void Level::EndOutScreenReward() {
    // Harmless when no timer runs, so callers need not check.
    if (outScreenRewardTimer) outScreenRewardTimer->Dispose();
    outScreenRewardTimer.reset();
}

BigInteger Level::GiveThrowOnceReward(int mul) {
    // Lane 2 at reward step 103 pays 100 * 4 a skittle; bomb mode triples that, and `mul` = 5
    // makes it 6000. EarnCoins also fills the level bar, and the sum is returned for the caller to
    // show.
    BigInteger reward =
        SkittleReward() * BigInteger(static_cast<std::int64_t>(GetUpgradeParam(UpgradeType::Reward)));
    MapController* map = MapController::Instance();
    if (map && map->InBombMode) reward *= BigInteger(BombRewardFactor);
    reward *= BigInteger(mul);
    Game().EarnCoins(reward);
    return reward;
}

void Level::ShowRateUs() {
    // The rating prompt listens: it asks on the lane it waits for.
    Game().OnBallFinished.Invoke(*this);
}

bool Level::canFeelEmotions() {
    // A count of 5 gives five refusals and a cheer on the sixth call; the next count is then 5, 6
    // or 7.
    if (needShotsToEmotions <= 0) {
        needShotsToEmotions = GameRandom::Range(EmotionShots.first, EmotionShots.second);
        return true;
    }
    --needShotsToEmotions;
    return false;
}

void Level::PlayHuman(Storage::HumanState state) {
    if (!HumanAnimator) return;
    switch (state) {
    case Storage::HumanState::Idle:
        HumanAnimator->Play("Idle");
        break;
    case Storage::HumanState::Win:
        HumanAnimator->Play("Win");
        break;
    case Storage::HumanState::Throw:
        // Uses the same wrap as the choice of thrower in Start, so the clip belongs to the body
        // built: with 4 throwers, lane 5 plays "Level2_Throw".
        HumanAnimator->Play("Level" + std::to_string(MyLevel % ThrowerCount() + 1) + "_Throw");
        break;
    }
}

void Level::GenerateBall() {
    MapController& map = *MapController::Instance();
    if (map.BallPools && !map.AllBalls.empty()) {
        // Balls are pooled by kind, so this one may come from another lane and still carry its
        // pose; parent, position, rotation and scale are all set afresh.
        Ball* ball = map.BallPools->Spawn(static_cast<int>(Pick(MyLevel, map.AllBalls)));
        MyBall = Engine::Handle<Ball>(ball);
        if (ball) {
            Engine::Transform& t = ball->GetTransform();
            t.SetParent(BallGeneratorPoint);
            t.SetLocalPosition({0, 0, 0});
            t.SetLocalRotation(0);
            t.SetLocalScale({Ball::HandScale, Ball::HandScale});
            // Balls are shared by lanes of every sorting layer: draw this one with its lane.
            if (ball->myRenderer) ball->myRenderer->SetSortingLayer(SortingLayerName());
        }
    }
    if (BallGeneratorAnimator) BallGeneratorAnimator->Play("Show");
    needShowFlyLabel = true;
    // Lets ThrowBall accept a new first push.
    ballThrowStarting = false;

    if (SkittlesGeneratorPoint) {
        if (CanCreateBonus && map.BonusSkittleSet && !map.BonusSkittles.empty()) {
            Engine::SceneObject& set = TakeSkittleSet(map.BonusSkittleSet);
            // Bonus 0 is drawn again while rush mode runs and bonus 2 while bomb mode runs, once
            // each, so a mode already active comes up less often.
            int a = map.GetRandomBonus();
            if (a == 0 && map.InRush) a = map.GetRandomBonus();
            if (a == 2 && map.InBombMode) a = map.GetRandomBonus();
            map.bonusesLastNumber = a;
            if (auto* skittles = set.GetComponent<SkittleSet>()) {
                // Keeps the drawn number within the list when it has fewer entries.
                const auto index =
                    std::min<std::size_t>(static_cast<std::size_t>(a), map.BonusSkittles.size() - 1);
                skittles->Init(map.BonusSkittles[index], 1, MyLevel % LaneLayers + 1);
                mySkittleSet = Engine::Handle<SkittleSet>(skittles);
            }
            // One bonus set per grant; the next ball gets the lane's normal set.
            CanCreateBonus = false;
        } else if (!map.AllSkittleSets.empty()) {
            Engine::SceneObject& set =
                TakeSkittleSet(map.AllSkittleSets[Pick(MyLevel, map.AllSkittleSets)].Build);
            if (auto* skittles = set.GetComponent<SkittleSet>()) {
                skittles->Init(static_cast<int>(Pick(MyLevel, map.AllSkittles)),
                               static_cast<int>(GetUpgradeParam(UpgradeType::Count)), -1);
                mySkittleSet = Engine::Handle<SkittleSet>(skittles);
            }
        }
    }

    if (SkittleGenerator) {
        // Only while the flag below is still clear, and with speed above step 100, does the
        // generator vary its start; half the time it shows at once and the ball is told to fake
        // activity.
        if (!FakeActivityUsed && GetUpgradeParam(UpgradeType::Speed) > 1.0f) {
            if (GameRandom::Chance(GeneratorShowChance)) {
                SkittleGenerator->Play("Show", GameRandom::Range(0.0f, GeneratorShowMaxDelay));
            } else {
                SkittleGenerator->Play("ForceShow");
                if (Ball* ball = MyBall.get()) ball->GameObject().SendMessage("SetMyFakeActivity");
            }
        } else {
            SkittleGenerator->Play("Show");
        }
    }
    FakeActivityUsed = true;
    canAutoHitSkittles = false;
}

Engine::SceneObject& Level::TakeSkittleSet(const Engine::Template& build) {
    // Spares are matched by the address of their template, which must therefore stay put while the
    // lane lives.
    auto spare =
        std::find_if(spareSets.begin(), spareSets.end(), [&](const auto& s) { return s.first == &build; });
    if (spare != spareSets.end())
        if (SkittleSet* set = spare->second.get(); set && !set->GameObject().ActiveSelf()) {
            Engine::Transform& t = set->GetTransform();
            t.SetParent(SkittlesGeneratorPoint, false);
            // Undoes whatever the last throw left on the set before it is shown again.
            t.SetLocalPosition({0, 0, 0});
            t.SetLocalRotation(0);
            t.SetLocalScale({1, 1});
            set->GameObject().SetActive(true);
            return set->GameObject();
        }
    Engine::SceneObject& made = build(GetScene(), SkittlesGeneratorPoint);
    made.GetTransform().SetLocalPosition({0, 0, 0});
    if (auto* set = made.GetComponent<SkittleSet>()) {
        set->reusable = true;
        if (spare != spareSets.end())
            spare->second = Engine::Handle<SkittleSet>(set);
        else
            spareSets.emplace_back(&build, Engine::Handle<SkittleSet>(set));
    }
    return made;
}

void Level::Extract() {
    if (SkittleSet* set = mySkittleSet.get(); set && SkittlesNormalPoint) {
        // Launch comes before the move, while the set is still placed for this throw.
        set->Launch(*SkittlesNormalPoint);
        // Put away where the next throw takes it, not among the skittles on the floor.
        if (set->reusable && SkittlesGeneratorPoint) set->GetTransform().SetParent(SkittlesGeneratorPoint);
        mySkittleSet = {}; // launched once
    }
}

void Level::ThrowBall(float force) {
    Ball* ball = MyBall.get();
    if (!ball) return;
    // Cleared on each push and set again below when the push counts as a swipe.
    swipeUsed = false;
    if (ball->myState == BallState::AtPoint) {
        // The ball stays AtPoint until the animation lets it go, so further pushes in that time
        // are dropped.
        if (ballThrowStarting) return;
        ballThrowStarting = true;
        if (TutorialController* tutorial = TutorialController::Instance();
            tutorial && tutorial->LastTutorialHandType == Storage::TutorialHandType::Swipe)
            tutorial->HideTutorial(Storage::TutorialType::Hand, TutorialController::SwipeHint);
        const float speed = GetUpgradeParam(UpgradeType::Speed);
        const bool rush = InRush();
        // At speed 1.5 a push of 0.1 adds 1.15 * 0.1 = 0.115. The force is capped at 0.225, or at
        // 0.24 in rush mode.
        ballSpeed += (speed * ThrowGainPerSpeed + 1.0f) *
                     std::clamp(force, 0.0f, rush ? RushFirstForce : Storage::Constants::MaxThrowForce);
        if (speed == 1.0f) swipeUsed = true;
        PlayHuman(Storage::HumanState::Throw);
        return;
    }
    // Past the hand a push goes straight onto the speed at half strength, without the cap or the
    // upgrade gain: 0.2 adds 0.1.
    ballSpeed += force * SwipeBoost;
    swipeUsed = true;
}

// Comes after the ThrowBall that started the animation; that call set the speed Flight uses.
void Level::ThrowFromHand() {
    StartRoutine(Flight());
}

Engine::Routine Level::Flight() {
    float p0 = GetUpgradeParam(UpgradeType::Speed) * ThrowGainPerSpeed;
    Ball* ball = MyBall.get();
    if (!ball) co_return;
    ball->Throw();
    // A copy of the handle, because MyBall can move on to another ball while this routine waits;
    // the loop ends when it does, so two flights never drive one lane's speed.
    const Engine::Handle<Ball> thrown = MyBall;
    while (MyBall == thrown && thrown.alive() && thrown->myState != BallState::Dead) {
        const float p = GetUpgradeParam(UpgradeType::Speed) * ThrowGainPerSpeed;
        // A speed change in flight multiplies the current speed once: when rush mode takes p from
        // 0.1 to 0.2, by 1.2.
        if (p != p0) {
            ballSpeed = (p + 1.0f) * ballSpeed;
            p0 = p;
        }
        Engine::Transform& t = thrown->GetTransform();
        // Taken off the hand and put under the lane, so the thrower's animation no longer carries
        // the ball.
        t.SetParent(&GetTransform(), true);
        // Set again on each step, so a boost from ThrowBall shows at once; a speed of 0.115 gives
        // 5.75.
        if (thrown->myBody) thrown->myBody->SetVelocity({FlightSpeed * ballSpeed, 0});
        // The spin follows the same speed, about -8 a step at 0.115.
        t.SetLocalRotation(t.LocalRotation() + FlightSpin * ballSpeed);
        co_await Engine::WaitSeconds(FlightStep);
    }
}

void Level::StartNextBall() {
    if (isInScreen) {
        Ball* ball = MyBall.get();
        // A ball still in play is kept, so calling this twice does not make a second one.
        if (!ball || ball->myState == BallState::Dead) GenerateBall();
    } else if (!outScreenRewardTimer) {
        StartOutScreenReward();
    }
}

} // namespace ProjectApp
