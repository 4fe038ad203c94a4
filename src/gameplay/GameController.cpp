/*
 * Holds the balance and the progress as live big integers and copies them to storage when the game
 * pauses or quits. Awake opens the saved variables, loads the live copies from them and hooks the
 * application; after that, play changes the live copies and fires the notices in the same call.
 * The level has no live copy and is read straight from its saved variable. The static formulas
 * turn a level or an upgrade step into a need or a price without touching an instance.
 */
#include "gameplay/GameController.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "channel/ChannelMgr.h"
#include "engine/Runtime.h"
#include "engine/media/Media.h"
#include "framework/launch/AppConst.h"
#include "framework/storage/PrefsUtil.h"
#include "gameplay/Level.h"
#include "platform/CrashReporter.h"
#include "storage/OnAppQuit.h"
#include "storage/StorageKeys.h"

namespace ProjectApp {

using Quillon::BigInteger;
using Tolvix::Saves::StorageKeys;

namespace {

// The platform's single-precision power: the double result rounded to float.
float Pow(float a, float b) {
    return static_cast<float>(std::pow(static_cast<double>(a), static_cast<double>(b)));
}

// Drops the fraction toward zero; the formulas below depend on where this cut falls between their
// factors.
std::int64_t Trunc(float v) {
    return static_cast<std::int64_t>(v);
}

// The whole number a float reads as in the "F0" form: seven significant digits, then zeros.
BigInteger FixedWholeNumber(double value) {
    // 1234567890 prints as "1.234568e+09": the digits 1234568 and exponent 9 give three zeros, so
    // 1234568000.
    char text[32];
    std::snprintf(text, sizeof text, "%.6e", value);
    const std::string s(text);
    const std::size_t e = s.find('e');
    const int exponent = std::stoi(s.substr(e + 1));
    // Below a million not all seven digits are whole ones, so the value is rounded instead of
    // padded.
    if (exponent < 6) return BigInteger(static_cast<std::int64_t>(std::llround(std::stod(s))));
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    digits.append(static_cast<std::size_t>(exponent - 6), '0');
    return BigInteger(digits);
}

} // namespace

void GameController::Awake() {
    Become(*this);
    SavedCoins =
        std::make_unique<Tolvix::Saves::Variables::SBigInt>(StorageKeys::Coins, StorageKeys::CoinsDefault);
    SavedCurrentProgress = std::make_unique<Tolvix::Saves::Variables::SBigInt>(
        StorageKeys::CurrentProgress, StorageKeys::CurrentProgressDefault);
    CurrentLevel = std::make_unique<Tolvix::Saves::Variables::sint>(StorageKeys::CurrentLevel,
                                                                    StorageKeys::CurrentLevelDefault);
    // Play works on these copies; a change reaches storage only through SaveGameWhenQuit.
    Coins = SavedCoins->Value();
    CurrentProgress = SavedCurrentProgress->Value();
    Engine::Application& app = Engine::Runtime::Current().GetApplication();
    app.SetTargetFrameRate(60);
    GameObject().AddComponent<Platform::CrashReporter>();
    pauseHook = app.OnPause([this](bool paused) { OnPause(paused); });
    quitHook = app.OnQuit([this] { OnQuit(); });
}

void GameController::Start() {
    if (IsNewUser() && Level() == 0 && CurrentProgress == 0 && ChannelMgr::HasInstance())
        ChannelMgr::Instance().SendStatisticEventWithParam("new_user_arrive", "enter_game");
}

void GameController::OnDestroy() {
    // At shutdown the runtime may be gone before this component, and its hooks with it.
    if (Engine::Runtime::Exists()) {
        Engine::Application& app = Engine::Runtime::Current().GetApplication();
        app.RemoveListener(pauseHook);
        app.RemoveListener(quitHook);
    }
    Leave(*this);
}

void GameController::ChangeCoins(const Quillon::BigInteger& delta) {
    Coins += delta;
    OnChangeProgress.Invoke();
    OnChangeCoins.Invoke();
}

void GameController::EarnCoins(const BigInteger& count) {
    Coins += count;
    CurrentProgress += count;
    OnChangeProgress.Invoke();
    OnChangeCoins.Invoke();
}

bool GameController::HotkeysOn() {
    return HotkeySwitch.value_or(Quillon::AppConst::IsDebugVersion);
}

void GameController::Update() {
    Engine::Media* media = Engine::Media::TryCurrent();
    if (!media || !HotkeysOn()) return;
    const Engine::Input& input = media->GetInput();
    bool changed = false;
    // Held, or pressed within the frame (a script's `key space`).
    if (input.GetKeyOrPress(Engine::Key::Space)) {
        // Adds the current level's whole need again on each frame the key is held.
        CurrentProgress += NeedProgress(Level());
        changed = true;
    }
    if (input.GetKeyOrPress(Engine::Key::Return)) ChangeCoins(BigInteger(HotkeyCoins));
    if (input.GetKeyOrPress(Engine::Key::L)) {
        CurrentLevel->SetValue(Level() + HotkeyLevels);
        OnChangeLevel.Invoke();
        changed = true;
    }
    if (changed) OnChangeProgress.Invoke();
}

void GameController::OnPause(bool paused) {
    if (paused) SaveGameWhenQuit();
}

void GameController::OnQuit() {
    if (!saving) return;
    Engine::KeyValueStore& store = Quillon::PrefsUtil::Store();
    // IsNewUser tests only that this key exists, so the player counts as new until the first quit
    // with saving on; a pause does not write it.
    store.SetInt(StorageKeys::NewUser, 1);
    store.Save();
    SaveGameWhenQuit();
}

void GameController::SaveGameWhenQuit() {
    if (!saving) return;
    // The live values must go into the saved variables before those are saved, or the old amounts
    // would be written.
    SavedCoins->SetValue(Coins);
    SavedCurrentProgress->SetValue(CurrentProgress);
    SavedCoins->Save();
    SavedCurrentProgress->Save();
    Tolvix::Saves::OnAppQuit::Invoke();
}

bool GameController::IsNewUser() {
    return !Quillon::PrefsUtil::Store().HasKey(StorageKeys::NewUser);
}

std::int64_t GameController::GetCustomNeedProgress(float a, float m) {
    return Trunc(Pow(a, m) * 5.0f);
}

BigInteger GameController::GetCustomNeedProgressBigInt(int a, int m) {
    // Exact integer arithmetic, unlike the float version above, which rounds and must fit 64 bits.
    return BigInteger::Pow(BigInteger(a), BigInteger(m)) * BigInteger(5);
}

BigInteger GameController::NeedProgress(int level) const {
    return NeedProgressOf(level < 0 ? Level() : level);
}

BigInteger GameController::NeedProgressOf(int L) {
    // B is 14^4 * 5 = 192080, the need of level 13, from which the next bands grow.
    const float B = static_cast<float>(GetCustomNeedProgress(14, 4));
    const std::int64_t C = GetCustomNeedProgress(59, 7);
    const float l = static_cast<float>(L);
    // Level 0 needs 5 and level 4 needs 81 * 5 = 405; the cubes and fourth powers then give 1080
    // at level 5 and 20480 at level 7.
    if (L <= 4) return Trunc(Pow(3.0f, l) * 5.0f);
    if (L <= 6) return GetCustomNeedProgress(l + 1.0f, 3.0f);
    if (L <= 13) return GetCustomNeedProgress(l + 1.0f, 4.0f);
    if (L <= 28) return Trunc(Pow(1.9f, l - 13.0f) * B);
    if (L <= 34) return 2 * Trunc(Pow(1.7f, l - 13.0f) * B * Pow(0.92f, l - 28.0f));
    if (L <= 59) {
        const std::int64_t t = Trunc(Pow(1.7f, l - 13.0f) * B * Pow(0.92f, l - 28.0f) * Pow(0.8f, l - 34.0f));
        return Trunc(static_cast<float>(t) * 3.0f);
    }
    if (L <= 99) return 4 * Trunc(static_cast<float>(C) * 0.25f * Pow(1.06f, l - 59.0f));
    // The growth factor is cut to a whole number first, and the division by 4 comes last so that
    // it loses as little as possible.
    if (L <= 799)
        return BigInteger(C) * BigInteger(5) * BigInteger(Trunc(Pow(1.06f, l - 59.0f))) / BigInteger(4);
    // Past the single-precision range (level 1582 on) the growth goes on in double precision
    // instead of ending in an infinite need.
    double n = static_cast<double>(0.25f * Pow(1.06f, l - 59.0f));
    if (!std::isfinite(n)) n = 0.25 * std::pow(1.06, static_cast<double>(L) - 59.0);
    if (!std::isfinite(n)) n = std::numeric_limits<double>::max();
    return BigInteger(5) * GetCustomNeedProgressBigInt(59, 7) * FixedWholeNumber(n);
}

int GameController::GetGlobalX(int level) {
    if (level > 18) return 7;
    if (level >= 14) return 6;
    if (level >= 7) return 4;
    return 3;
}

namespace {

// Steps 2 to 4 of every upgrade cost: the surcharge of the upper lanes, then the lane's reward.
BigInteger FinishCost(int level, std::int64_t base, const BigInteger& reward) {
    // The 1.5 is applied and cut before the whole multiplier. Lane 6 at speed step 100: 35 becomes
    // 52, then 104, times a reward of 10^6 gives 104,000,000.
    if (level >= 6) base = Trunc(static_cast<float>(base) * 1.5f);
    if (level == 6)
        base *= 2;
    else if (level == 7)
        base *= 3;
    else if (level == 8)
        base *= 4;
    else if (level >= 9)
        base *= 5;
    return BigInteger(base) * reward;
}

} // namespace

BigInteger GameController::GetSpeedUpgradeCost(int level, const BigInteger& reward, int speedUpgrade) {
    // The bracket is 5 at step 100 and grows by 5 a step, so lane 0 pays 5, then 10 at step 101.
    return FinishCost(level, std::int64_t(level + 1) * (5 * std::int64_t(speedUpgrade) - 495), reward);
}

BigInteger GameController::GetRewardUpgradeCost(int level, const BigInteger& reward, int rewardUpgrade) {
    // The bracket is 8 at step 100 and grows by 8 a step; lane 1 at step 101 pays 16 * 2 * 10 =
    // 320.
    return FinishCost(level, (8 * std::int64_t(rewardUpgrade) - 792) * std::int64_t(level + 1), reward);
}

BigInteger GameController::GetCountUpgradeCost(int level, const BigInteger& reward, int countUpgrade) {
    const float lane = static_cast<float>(level + 1);
    const float count = 2.0f * static_cast<float>(countUpgrade);
    // Grows with the square of both lane and count: lane 1 at count 3 pays 4 * 36 * 10 = 1440.
    return FinishCost(level, Trunc(Pow(lane, 2.0f) * Pow(count, 2.0f)), reward);
}

BigInteger GameController::GetUpgradeCost(Storage::UpgradeType type, const ProjectApp::Level& lane) const {
    // Reads the lane's saved steps, so the lane's Init must have run.
    switch (type) {
    case Storage::UpgradeType::Speed:
        return GetSpeedUpgradeCost(lane.MyLevel, lane.SkittleReward(), lane.SpeedUpgrade->Value());
    case Storage::UpgradeType::Reward:
        return GetRewardUpgradeCost(lane.MyLevel, lane.SkittleReward(), lane.RewardUpgrade->Value());
    case Storage::UpgradeType::Count:
        return GetCountUpgradeCost(lane.MyLevel, lane.SkittleReward(), lane.CountUpgrade->Value());
    }
    return BigInteger(0);
}

} // namespace ProjectApp
