// The HUD's boosts: the offers of the rush barrel, the bomb and the bonus cup, rush and bomb mode,
// the bonus window and the double-money boost, each started by an ad and kept by its end time.
#include <algorithm>
#include <cmath>
#include <limits>

#include "channel/ChannelMgr.h"
#include "config/localisation/Translator.h"
#include "config/localisation/TranslatorTools.h"
#include "engine/Clock.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/effects/CameraShaker.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "gameplay/GameController.h"
#include "gameplay/Level.h"
#include "gameplay/MapController.h"
#include "numbers/BigIntExtension.h"
#include "numbers/xFormats.h"
#include "platform/DesignAnalytics.h"
#include "services/PreferencesMgr.h"
#include "ui/Interface.h"
#include "ui/ads/AdsController.h"
#include "ui/ads/Velmora.h"

namespace ProjectApp {

using Quillon::BigInteger;
using Tolvix::Saves::Variables::sint;
using Tolvix::Saves::Variables::slong;

namespace {

void VideoPlayed(const char* what) {
    if (ChannelMgr::HasInstance()) ChannelMgr::Instance().SendStatisticEventWithParam("video_ad_play", what);
}

// Counts an offer each time it is asked for, before Offer decides whether one already up stays, so
// repeated calls during one countdown are reported too.
void Offered(const char* type) {
    Platform::DesignAnalytics::AddDesignEvent(std::string("PickedUpBonus:") + type);
    Velmora::SendAnalytic("PickedUpBonus", {{"Type", type}});
}

void SetActive(Engine::Component* c, bool on) {
    if (c) c->GameObject().SetActive(on);
}

// The fill of a running period: the share of its length still to go.
float PeriodFill(std::int64_t end, std::int64_t length) {
    // The difference is clamped at both ends: an end already past gives 0, and an end further off
    // than the length gives 1. With 120 seconds to go out of 300 the fill is 0.4. The loops of
    // RushMode and BombMode rely on the clamp, since they stop on a fill of exactly 0.
    const float remaining = static_cast<float>(end - Interface::Now());
    return std::clamp(remaining, 0.0f, static_cast<float>(length)) / static_cast<float>(length);
}

std::string PeriodText(std::int64_t end) {
    // A period that ran out while the game was paused reads 00:00, not a negative time.
    return Tolvix::xFormats::ToTime(static_cast<float>(std::max<std::int64_t>(end - Interface::Now(), 0)));
}

} // namespace

// Wall-clock seconds, not play time: the saved end times are compared with it, so a boost keeps
// running down while the game is closed.
std::int64_t Interface::Now() {
    return Engine::Clock::Current().UnixSeconds();
}

// Has to run before ResumeBoosts and the pick handlers, which use these values without a null
// check.
void Interface::CreateBoostClocks() {
    endRushTime = std::make_unique<slong>("EndRushTime", 0);
    countBoosts = std::make_unique<sint>("CountBoosts", 0);
    endBoostTime = std::make_unique<slong>("EndBoostTime", 0);
    endBombTime = std::make_unique<slong>("EndBombTime", 0);
    leftBoostTime = std::make_unique<sint>("LeftBoostTime", 0);
    exitTime = std::make_unique<slong>("ExitTime", 0);
}

// Picks up each boost from its saved end time. An end still ahead restarts the mode for the rest
// of its period only; a rush or bomb end already past is set back to 0.
void Interface::ResumeBoosts() {
    // The label first: a resumed boost's worker puts its own text on it.
    if (BoostTimeLabel) TranslatorTools::Translate(*BoostTimeLabel, "for_5_min");
    const std::int64_t now = Now();
    if (endRushTime->Value() > now)
        StartRushMode();
    else
        endRushTime->SetValue(0);
    if (endBombTime->Value() > now)
        StartBombMode();
    else
        endBombTime->SetValue(0);
    // At least one whole second must be left, the same limit at which BoostWorker stops.
    if (endBoostTime->Value() - now >= 1) {
        if (MapController* map = Map()) map->MoneyBoostEffect(true, true);
        StartBoostWorker();
    } else {
        // BoostAfterAd extends the old end time when the count isn't 0, so a count left over from
        // a finished boost would add to a moment long past.
        countBoosts->SetValue(0);
    }
    ShowOfflineIncome();
}

// ---- Offers ---------------------------------------------------------------------------------------

Engine::RoutineHandle Interface::Offer(Engine::RoutineHandle& running, Engine::Button* button,
                                       Engine::Image* timer) {
    if (!button) return running;
    // A second offer of the same kind while one is up keeps its running countdown; one already
    // picked gives way to the new offer.
    if (GetScene().Routines().IsRunning(running) && button->GameObject().ActiveSelf() && button->interactable)
        return running;
    // The countdown of a picked offer may still be running; left alone, it would hide the button
    // in the middle of the new offer.
    StopRoutine(running);
    button->interactable = true;
    running = StartRoutine(OfferCountdown(button, timer));
    return running;
}

// Brings the button to the front and shows it, drains the timer image step by step, then hides the
// button. It runs to its end even when the offer is picked, unless Offer stops it for a new one.
Engine::Routine Interface::OfferCountdown(Engine::Button* button, Engine::Image* timer) {
    Engine::SceneObject& object = button->GameObject();
    object.GetTransform().SetAsLastSibling();
    object.SetActive(true);
    float t = 0.0f;
    if (timer) timer->fillAmount = 1.0f - t;
    while (true) {
        co_await Engine::WaitSeconds(OfferStep);
        t += OfferFill;
        // The test is strictly above 1, so an offer still stands for one more step when its timer
        // is exactly empty. With a fill step of 0.25 the button would stay for five waits: four to
        // reach 1 and one to pass it.
        if (t > 1.0f) break;
        if (timer) timer->fillAmount = 1.0f - t;
    }
    object.SetActive(false);
}

void Interface::ShowRushButton() {
    Offered("RushBarrel");
    Offer(rushOffer, RushButton, RushTimer);
}

void Interface::ShowBombButton() {
    Offered("Bomb");
    Offer(bombOffer, BombButton, BombTimer);
}

void Interface::ShowBonusButton() {
    Offered("Cup");
    BigInteger cheapest(std::numeric_limits<std::int64_t>::max());
    if (MapController* map = Map())
        for (const Level* lane : map->AllLevels)
            for (auto type :
                 {Storage::UpgradeType::Speed, Storage::UpgradeType::Reward, Storage::UpgradeType::Count})
                cheapest = std::min(cheapest, Game().GetUpgradeCost(type, *lane));
    // The amount is fixed when the cup is offered, not when it is picked, so upgrades bought in
    // between don't change it. It stays in bonusCoins until CloseBonusWindow pays it.
    bonusCoins = CupBonusOf(Game().Level(), cheapest);
    if (BonusValue) BonusValue->SetText(Quillon::BigIntExtension::ToEString(bonusCoins, 8));
    Offer(bonusOffer, BonusButton, BonusTimer);
}

// Works out the cup's coins from the level, then holds the result against the cheapest upgrade: a
// bonus below that price is replaced by half the price, rounded down.
BigInteger Interface::CupBonusOf(int level, const BigInteger& cheapest) {
    BigInteger bonus;
    if (level <= 13) {
        // The power is cut to a whole number before it is tripled, so the bonus here is a multiple
        // of 3.
        const float power = std::pow(static_cast<float>(level + 1),
                                     static_cast<float>(GameController::GetGlobalX(level) - 1));
        bonus = BigInteger(static_cast<std::int64_t>(power)) * BigInteger(3);
    } else {
        // Multiplying by 10 before dividing by 7 keeps precision in whole-number arithmetic.
        // Levels 14 to 24 divide by 2, later ones by 3. At level 20 a needed progress of 700 gives
        // 1000, then 500; with a cheapest upgrade of 400 the 500 stands, with one of 1200 it
        // becomes 600.
        bonus = GameController::NeedProgressOf(level - 1) * BigInteger(10) / BigInteger(7) /
                BigInteger(level + 1 > 25 ? 3 : 2);
    }
    return bonus < cheapest ? cheapest / BigInteger(2) : bonus;
}

void Interface::CountUsedProp() {
    PreferencesMgr& prefs = PreferencesMgr::Instance();
    prefs.UsePropTimes(prefs.UsePropTimes() + 1);
    prefs.TodayUsePropTimes(prefs.TodayUsePropTimes() + 1);
}

// ---- Rush -------------------------------------------------------------------------------------------

bool Interface::AdOnItsWay() {
    return !AdsController::AdClosed;
}

// Claims an offer: the first call switches the button off and returns true, a later one returns
// false until Offer switches it on again. Without a button there is nothing to claim and the
// answer is true.
bool Interface::TakeOffer(Engine::Button* offer) {
    if (offer && !offer->interactable) return false;
    if (offer) offer->interactable = false;
    return true;
}

// A picked offer is paid by a rewarded video: once it was watched the boost counts as used and
// starts after the reward delay, on this HUD if it still exists. One pick counts once: a tap while
// its video is on its way, or on an offer already paid for, does nothing.
void Interface::PickWithVideo(Engine::Button* offer, Engine::Routine (Interface::*afterAd)()) {
    AdsController* ads = AdsController::Instance();
    if (!ads || AdOnItsWay() || (offer && !offer->interactable)) return;
    // The HUD may be gone by the time the video ends, so the callback holds a handle and asks it
    // first; the plain offer pointer is touched only after that.
    Engine::Handle<Interface> self(*this);
    ads->ShowRewardedVideo([self, offer, afterAd] {
        Interface* hud = self.get();
        if (!hud || !hud->TakeOffer(offer)) return;
        VideoPlayed("item");
        hud->CountUsedProp();
        hud->StartRoutine((hud->*afterAd)());
    });
}

void Interface::PickRushBarrel() {
    PickWithVideo(RushButton, &Interface::RushAfterAd);
}

Engine::Routine Interface::RushAfterAd() {
    co_await Engine::WaitSeconds(RewardDelay);
    // Set before StartRushMode, because RushMode takes its remaining time from this value and
    // would end after one tick on an old one.
    endRushTime->SetValue(Now() + RushSeconds);
    SetActive(RushButton, false);
    MapController* map = Map();
    if (map) {
        map->InRush = true;
        // The throw belongs to a fresh pick only; a rush resumed by ResumeBoosts goes straight to
        // RushMode and skips it.
        for (Level* lane : map->AllLevels)
            lane->ThrowBall(RushThrowForce);
    }
    StartRushMode();
}

void Interface::StartRushMode() {
    StartRoutine(RushMode());
}

// Runs the rush for both a new pick and a resumed one, so it sets InRush itself. The end time is
// read again on every tick, which lets a changed end take effect at once.
Engine::Routine Interface::RushMode() {
    MapController* map = Map();
    if (map) {
        map->InRush = true;
        if (RushFloorFlameTemplate)
            for (Level* lane : map->AllLevels)
                if (lane->Bought()) RushFloorFlameTemplate(GetScene(), &lane->GetTransform());
    }
    if (RushTimerButton) RushTimerButton->SetActive(true);
    if (RushScreen) RushScreen->SetActive(true);
    // Started after InRush is set, since RushShakes leaves at its first check when the flag is
    // off.
    StartRoutine(RushShakes());
    while (true) {
        const float fill = PeriodFill(endRushTime->Value(), RushSeconds);
        if (RushTimerImage) RushTimerImage->fillAmount = fill;
        if (RushTimerLabel) RushTimerLabel->SetText(PeriodText(endRushTime->Value()));
        co_await Engine::WaitSeconds(BoostTick);
        // The fill was taken before the wait, so the empty bar and 00:00 stay visible for one tick
        // before the mode ends.
        if (fill == 0.0f) break;
    }
    if (RushScreen) RushScreen->SetActive(false);
    if (RushTimerButton) RushTimerButton->SetActive(false);
    // The map is looked up again because it may have gone during the waits.
    if (MapController* m = Map()) m->InRush = false;
}

// Has no end time of its own: it follows InRush and stops at the first check after RushMode clears
// it, up to one interval later.
Engine::Routine Interface::RushShakes() {
    while (true) {
        MapController* map = Map();
        if (!map || !map->InRush) co_return;
        for (Engine::CameraShaker* shaker : RushShackers)
            shaker->ShakeOnce(RushShake, RushShake, RushShakeFade, RushShakeFade);
        co_await Engine::WaitSeconds(RushShakeEvery);
    }
}

// ---- Bomb -------------------------------------------------------------------------------------------

void Interface::PickBombBonus() {
    PickWithVideo(BombButton, &Interface::BombAfterAd);
}

Engine::Routine Interface::BombAfterAd() {
    co_await Engine::WaitSeconds(RewardDelay);
    // Must be in place before StartBombMode, as BombMode reads its remaining time from it.
    endBombTime->SetValue(Now() + BombSeconds);
    SetActive(BombButton, false);
    if (MapController* map = Map()) map->InBombMode = true;
    StartBombMode();
}

void Interface::StartBombMode() {
    StartRoutine(BombMode());
}

Engine::Routine Interface::BombMode() {
    if (MapController* map = Map()) {
        // The flag changes before each event, here and at the end, so listeners that look at the
        // map find it already in the state they are told about. A resumed bomb mode announces its
        // start again.
        map->InBombMode = true;
        map->OnBombModeStart.Invoke();
    }
    if (BombTimerButton) BombTimerButton->SetActive(true);
    while (true) {
        const float fill = PeriodFill(endBombTime->Value(), BombSeconds);
        if (BombTimerImage) BombTimerImage->fillAmount = fill;
        if (BombTimerLabel) BombTimerLabel->SetText(PeriodText(endBombTime->Value()));
        co_await Engine::WaitSeconds(BoostTick);
        if (fill == 0.0f) break;
    }
    if (BombTimerButton) BombTimerButton->SetActive(false);
    if (MapController* map = Map()) {
        map->InBombMode = false;
        map->OnBombModeEnd.Invoke();
    }
}

// ---- Bonus cup --------------------------------------------------------------------------------------

void Interface::PickBonusCup() {
    AdsController* ads = AdsController::Instance();
    if (!ads || AdOnItsWay() || (BonusButton && !BonusButton->interactable)) return;
    Engine::Handle<Interface> self(*this);
    // The cup is paid by an interstitial instead of a rewarded video, so it can't go through
    // PickWithVideo; the checks before and after the ad are the same.
    ads->ShowInterstitial([self] {
        Interface* hud = self.get();
        if (!hud || !hud->TakeOffer(hud->BonusButton)) return;
        VideoPlayed("item");
        hud->CountUsedProp();
        hud->StartRoutine(hud->BonusAfterAd());
    });
}

// Opens the window and hides the offer, then lets the effects follow after a pause. No coins are
// given here: CloseBonusWindow pays them.
Engine::Routine Interface::BonusAfterAd() {
    co_await Engine::WaitSeconds(RewardDelay);
    if (BonusWindow) OpenWindow(*BonusWindow);
    SetActive(BonusButton, false);
    co_await Engine::WaitSeconds(BonusEffectsDelay);
    for (Engine::ParticleEffect* effect : BonusEffects) {
        // CloseBonusWindow switches these objects off, so they are switched on again before
        // playing.
        effect->GameObject().SetActive(true);
        effect->Play();
    }
}

void Interface::WatchAdForBonusCoins() {
    AdsController* ads = AdsController::Instance();
    if (!ads || AdOnItsWay()) return;
    Engine::Handle<Interface> self(*this);
    ads->ShowRewardedVideo([self] {
        Interface* hud = self.get();
        if (!hud) return;
        VideoPlayed("turbo");
        hud->StartRoutine(hud->BonusCoinsAfterAd());
    });
}

Engine::Routine Interface::BonusCoinsAfterAd() {
    co_await Engine::WaitSeconds(RewardDelay);
    Platform::DesignAnalytics::AddDesignEvent("AdX3:BonusCup");
    Velmora::SendAnalytic("Ads", {{"AdX3", "BonusCup"}});
    // Multiplies the pending amount and lets the closing pay it: with a multiplier of 3, 500 coins
    // are paid as 1500. If the window was closed during the reward delay, the amount is already 0
    // and nothing more is paid.
    bonusCoins *= BigInteger(AdMultiplier);
    CloseBonusWindow();
}

void Interface::CloseBonusWindow() {
    Game().ChangeCoins(bonusCoins);
    // Cleared right after paying, so a second close adds 0.
    bonusCoins = BigInteger(0);
    if (BonusWindow && BonusWindow->ActiveSelf()) HideWindow(*BonusWindow);
    for (Engine::ParticleEffect* effect : BonusEffects)
        effect->GameObject().SetActive(false);
}

// ---- Double-money boost -----------------------------------------------------------------------------

void Interface::WatchAdForBoost() {
    AdsController* ads = AdsController::Instance();
    if (!ads || AdOnItsWay()) return;
    Engine::Handle<Interface> self(*this);
    ads->ShowRewardedVideo([self] {
        if (Interface* hud = self.get()) hud->StartRoutine(hud->BoostAfterAd());
    });
}

Engine::Routine Interface::BoostAfterAd() {
    co_await Engine::WaitSeconds(RewardDelay);
    // Read after the delay, so a boost that ran out in the meantime counts as ended and a new one
    // starts. While one runs, its end is moved instead: an end at 1300 with an extension of 600
    // becomes 1900, whenever the video was watched.
    if (countBoosts->Value() != 0) {
        endBoostTime->SetValue(endBoostTime->Value() + BoostExtensionSeconds);
        if (BoostButton) BoostButton->interactable = false;
    } else {
        // The end time comes before the worker, which would otherwise find no time left and finish
        // immediately.
        endBoostTime->SetValue(Now() + BoostSeconds);
        if (MapController* map = Map()) map->MoneyBoostEffect(true, false);
        StartBoostWorker();
    }
    countBoosts->SetValue(countBoosts->Value() + 1);
}

void Interface::StartBoostWorker() {
    // One worker keeps the period; a second start (a resume racing a video) would end it twice.
    if (boostWorkerRunning) return;
    StartRoutine(BoostWorker());
}

// Keeps the boost alive from its start or resume to its end. It reads the end time on every tick,
// so an extension by BoostAfterAd needs no second worker.
Engine::Routine Interface::BoostWorker() {
    boostWorkerRunning = true;
    // A count above 1 at this point means an extended boost is being resumed; a fresh one is
    // counted only up to 1.
    if (countBoosts->Value() > 1 && BoostButton) BoostButton->interactable = false;
    if (BoostTimeLabel) TranslatorTools::Translate(*BoostTimeLabel, "add_10_min");
    // QuitSteps looks at this flag to decide whether to save the time left for the offline income.
    if (MapController* map = Map()) map->InBoost = true;
    if (BoostTimer && BoostTimer->GetTransform().Parent())
        BoostTimer->GetTransform().Parent()->Object().SetActive(true);
    while (true) {
        const std::int64_t remaining = endBoostTime->Value() - Now();
        // Checked before the text is set, so the timer never shows 00:00, unlike the rush and bomb
        // timers.
        if (remaining < 1) break;
        if (BoostTimer) BoostTimer->SetText(Tolvix::xFormats::ToTime(static_cast<float>(remaining)));
        co_await Engine::WaitSeconds(BoostTick);
    }
    MapController* map = Map();
    if (map) map->MoneyBoostEffect(false, false);
    if (BoostTimeLabel) TranslatorTools::Translate(*BoostTimeLabel, "for_5_min");
    if (BoostTimer && BoostTimer->GetTransform().Parent())
        BoostTimer->GetTransform().Parent()->Object().SetActive(false);
    if (BoostButton) BoostButton->interactable = true;
    if (map) map->InBoost = false;
    // Back to 0 so that the next video starts a new period instead of extending this one. No wait
    // lies between the end of the loop and here, so no other routine sees the boost half ended.
    countBoosts->SetValue(0);
    boostWorkerRunning = false;
}

} // namespace ProjectApp
