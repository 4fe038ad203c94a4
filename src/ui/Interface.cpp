/*
 * Runs the HUD: it subscribes to the game controller's notices, turns them into labels, buttons
 * and effects, and carries the level-up from the ready button to the paid bonus. Progress notices
 * redraw the coins, bar and level. ShowLevelUp fixes the bonus and opens the window; the player
 * then leaves through WatchAdForLevelUp or CloseLevelUp, and both end in GetLevelUpReward, the one
 * place here that raises the level and pays. The two paths share levelUpBonus and the levelUpsPaid
 * count, which keeps a late ad callback from paying again. Finished fly labels wait in
 * spareFlyLabels for their next flight.
 */
#include "ui/Interface.h"

#include <cmath>
#include <limits>

#include "channel/ChannelMgr.h"
#include "config/localisation/Translator.h"
#include "config/localisation/TranslatorTools.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/anim/TweenSystem.h"
#include "engine/effects/CameraShaker.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "framework/log/LogUtil.h"
#include "framework/storage/PrefsUtil.h"
#include "framework/timer/RoutineMgr.h"
#include "gameplay/Ball.h"
#include "gameplay/GameController.h"
#include "gameplay/GameRandom.h"
#include "gameplay/Level.h"
#include "gameplay/TutorialController.h"
#include "gameplay/xScreen.h"
#include "numbers/BigIntExtension.h"
#include "platform/DesignAnalytics.h"
#include "storage/Settings.h"
#include "storage/StorageKeys.h"
#include "ui/CardLayer.h"
#include "ui/FlyLabel.h"
#include "ui/ads/AdsController.h"
#include "ui/ads/Velmora.h"
#include "ui/xNotifications.h"

namespace ProjectApp {

using Quillon::BigInteger;
using Tolvix::Saves::StorageKeys;

namespace {

// Takes the handle by value so that it lives in the routine across the wait: the window may be
// destroyed in those 0.15 seconds. The wait is in real time, so game time that is slowed or
// stopped does not hold the window open.
Engine::Routine HideLater(Engine::Handle<Engine::SceneObject> window) {
    if (auto* animator = window->GetComponent<Engine::Animator>()) animator->Play("Hide");
    co_await Engine::WaitRealtime(Interface::HideWindowTime);
    if (window.alive()) window->SetActive(false);
}

} // namespace

void Interface::Awake() {
    Become(*this);
    ListenToGame();
    CreateBoostClocks();
    ListenAppState(true);
    // The caption is chosen again on each language change, by the boost's state at that moment: a
    // running boost offers the extension (600 seconds, ten minutes), an idle one the first period
    // (300 seconds, five minutes).
    language.Listen([this] {
        if (BoostTimeLabel)
            TranslatorTools::Translate(*BoostTimeLabel, boostWorkerRunning ? "add_10_min" : "for_5_min");
    });
}

void Interface::Start() {
    // The settings module gets its indicators here: the scene sets them after creation.
    Engine::Handle<Interface> self(*this);
    // Settings is static and can outlive this HUD, so its callback holds a handle and does nothing
    // once the HUD has gone.
    Tolvix::Settings::Lauch(SoundOnIndicator, SoundOffIndicator, VibroOnIndicator, VibroOffIndicator, [self] {
        if (Interface* hud = self.get()) hud->OnSettingsChange();
    });
    UpdateGameInterface();
    OnSettingsChange();
    ResumeBoosts();
    xNotifications::Launch();
    xNotifications::CancelAll();
    ShowInviteMask();
    // The reward cards' display starts from its own Start once the game has started.
}

// The handlers that need the HUD capture a bare this, so the subscriptions must not outlive it:
// gameNotices owns them and OnDestroy clears it. A new handler has to be pushed there too.
void Interface::ListenToGame() {
    GameController& game = Game();
    gameNotices.push_back(game.OnChangeProgress.Subscribe([this] { UpdateGameInterface(); }));
    gameNotices.push_back(game.OnSkittlePaid.Subscribe(
        [this](float x, float y, std::string_view money) { ShowFlyLabel(x, y, money); }));
    gameNotices.push_back(
        game.OnBallPraised.Subscribe([this](const Level& lane, bool normal) { ShowFlyLabel(lane, normal); }));
    gameNotices.push_back(game.OnBallFinished.Subscribe([](Level& lane) { AskRatingAfterBall(lane); }));
    gameNotices.push_back(game.OnBombExploded.Subscribe([this] { ShakeCameras(); }));
    gameNotices.push_back(game.OnBonusSkittleHit.Subscribe([this](Storage::SkittleType type) {
        if (type == Storage::SkittleType::Barrel) ShowRushButton();
        if (type == Storage::SkittleType::Cup) ShowBonusButton();
        if (type == Storage::SkittleType::Bomb) ShowBombButton();
    }));
    gameNotices.push_back(game.OnLineBuyed.Subscribe([](const Level& lane) {
        Velmora::SendAnalytic("BuyLine", {{"LineNum", std::to_string(lane.MyLevel + 1)}});
    }));
}

void Interface::ShakeCameras() {
    for (Engine::CameraShaker* shaker : RushShackers)
        shaker->ShakeOnce(Ball::ShakeMagnitude, Ball::ShakeRoughness, Ball::ShakeFade, Ball::ShakeFade);
}

bool Interface::BonusOfferShown() const {
    return BonusButton && BonusButton->GameObject().ActiveSelf();
}

bool Interface::OfflineIncomeShown() const {
    return OfflineEarning && OfflineEarning->ActiveInHierarchy();
}

// The lane that asks is the one whose number equals the stored value. Any answer stores -1 in its
// place and saves at once, so a restart does not bring the prompt back.
void Interface::AskRatingAfterBall(const Level& lane) {
    const int at =
        Quillon::PrefsUtil::Store().GetInt(StorageKeys::RateUsLevel, StorageKeys::RateUsLevelDefault);
    // One prompt at a time: the balls that finish while it is up do not stack more.
    if (lane.MyLevel != at || RateUs::Showing()) return;
    RateUs::Show([](RateUsMessageState) {
        // Whatever the answer, a lane never asks again.
        Engine::KeyValueStore& store = Quillon::PrefsUtil::Store();
        store.SetInt(StorageKeys::RateUsLevel, -1);
        store.Save();
    });
}

void Interface::OnDestroy() {
    gameNotices.clear();
    ListenAppState(false);
    Leave(*this);
}

// True when the fill is 1 or more. A fill of exactly 1 leaves 0, which is above the tiny negative
// bound; the nearest float below 1 leaves about -0.00000006 and fails.
bool Interface::LevelUpReady() const {
    const GameController& game = Game();
    const float fill =
        Quillon::BigIntExtension::NearestPercent(game.CurrentProgress, game.NeedProgress(game.Level()));
    return fill - 1.0f > -std::numeric_limits<float>::denorm_min();
}

void Interface::UpdateGameInterface() {
    GameController& game = Game();
    if (GameRoundedCoins) {
        Quillon::BigIntExtension::ToEString(game.Coins, 4, coinsText);
        GameRoundedCoins->SetText(coinsText);
    }
    if (GameClearCoins) {
        Quillon::BigIntExtension::ToEString(game.Coins, 16, clearCoinsText);
        GameClearCoins->SetText(clearCoinsText);
    }
    const float fill =
        Quillon::BigIntExtension::NearestPercent(game.CurrentProgress, game.NeedProgress(game.Level()));
    if (GameLevelProgress) GameLevelProgress->fillAmount = fill;
    // The same test as LevelUpReady, on the fill already computed for the bar. Keep the two alike,
    // or the button could be tappable while ShowLevelUp refuses to open.
    const bool ready = fill - 1.0f > -std::numeric_limits<float>::denorm_min();
    if (GameLevelUp) GameLevelUp->interactable = ready;
    // The hand hint is only for the first two levels, stored as 0 and 1. ShowLevelUp takes it away
    // again under the same LevelUpHint.
    if (ready && GameLevelUp && game.Level() <= 1)
        if (TutorialController* tutorial = Tutorial())
            tutorial->ShowTutorial(GameLevelUp->GetTransform(), {0, LevelUpHandOffset, 0},
                                   TutorialController::LevelUpHint, Storage::TutorialHandType::Tap, false);
    // Levels are stored from 0 and shown from 1: a stored 0 reads "1".
    if (GameLevelLabel) GameLevelLabel->SetText(std::to_string(game.Level() + 1));
}

void Interface::AddCoins(const BigInteger& count) {
    Game().EarnCoins(count);
}

// Points above or below the screen get no label. A spare label is flown again if there is one, and
// a new one is made from the template only when none is left.
void Interface::ShowFlyLabel(float x, float y, std::string_view money) {
    if (y < 0 || y > Tolvix::xScreen::ScreenHeight() || !FlyLabelTemplate || !FlyLabelRoot) return;
    FlyLabel* fly = nullptr;
    // Spares are held by handle, so one destroyed in the meantime gives null here; it is dropped
    // and the next is tried.
    while (!fly && !spareFlyLabels.empty()) {
        fly = spareFlyLabels.back().get();
        spareFlyLabels.pop_back();
    }
    if (fly) {
        fly->GetTransform().SetAsLastSibling(); // over the older labels, as a new one would be
        fly->GameObject().SetActive(true);
    } else {
        fly = FlyLabelTemplate(GetScene(), FlyLabelRoot).GetComponent<FlyLabel>();
        if (!fly) return;
        // Every label that has flown waits here at once at most: reserve for them as they come.
        spareFlyLabels.reserve(spareFlyLabels.capacity() + 1);
    }
    if (auto* rect = fly->GetComponent<Engine::UIRect>()) {
        rect->SetScreenPosition({x, y});
        // Skittles knocked at once (a bomb's blast) pay at nearly one point: each new label goes
        // above the ones still flying there, so that every amount stays readable.
        const Engine::Vector2 size = rect->size;
        // Each round scans all the labels again, since a step up can land on another one. With
        // labels 40 high flying at y 100 and 140, a new one at 100 moves to 140, then to 180, and
        // stops there. After MaxFlyLabelStack steps it flies from wherever it is, overlapping or
        // not.
        for (int tries = 0; tries < MaxFlyLabelStack; ++tries) {
            const Engine::Vector2 at = rect->ScreenPosition();
            bool free = true;
            for (int i = 0; i < FlyLabelRoot->ChildCount() && free; ++i) {
                Engine::SceneObject& other = FlyLabelRoot->GetChild(i).Object();
                if (&other == &fly->GameObject() || !other.ActiveSelf()) continue;
                const auto* r = other.GetComponent<Engine::UIRect>();
                if (!r) continue;
                const Engine::Vector2 o = r->ScreenPosition();
                // The point is free of a label that is at least half a width away sideways or a
                // full height away up or down, so neighbours may overlap a little at the sides.
                free = std::abs(o.x - at.x) >= size.x / 2 || std::abs(o.y - at.y) >= size.y;
            }
            if (free) break;
            rect->SetScreenPosition({at.x, at.y + size.y});
        }
    }
    fly->Launch(money);
}

// The label must be inactive while it waits, because the overlap scan in ShowFlyLabel counts
// active children as still flying. Call this once per flight: a label listed twice would be handed
// out twice.
void Interface::PutAwayFlyLabel(FlyLabel& label) {
    label.GameObject().SetActive(false);
    spareFlyLabels.emplace_back(label);
}

void Interface::ShowFlyLabel(const Level& lane, bool normal) {
    // One praise label at a time: the handle stays alive until the delayed Destroy below removes
    // the label, and balls finishing before then get none. Lanes whose Speed parameter is not
    // exactly 1 get none at all.
    if (praiseCurrentLabel.alive() || lane.GetUpgradeParam(Storage::UpgradeType::Speed) != 1.0f) return;
    if (!PraiseLabelTemplate || !PraiseLabelsRoot) return;
    Engine::SceneObject& label = PraiseLabelTemplate(GetScene(), PraiseLabelsRoot);
    praiseCurrentLabel = label.GetHandle();
    const auto& pairs = normal ? PraiseLabelsNormal : PraiseLabelsPerfect;
    if (!pairs.empty()) {
        const Storage::SpriteVariations& pair = pairs[GameRandom::Index(pairs.size())];
        if (auto* image = label.GetComponentsInChildren<Engine::Image>().empty()
                              ? nullptr
                              : label.GetComponentsInChildren<Engine::Image>().front()) {
            image->sprite = Translator::CurrentLanguage == Translator::LANG_zh ? pair.Ch : pair.En;
            image->SetNativeSize();
        }
    } else if (auto labels = label.GetComponentsInChildren<Engine::Label>();
               !labels.empty() && Translator::CurrentStrings) {
        // Without picture pairs the label says it in words.
        labels.front()->SetText(TranslatorTools::GetTranslate(normal ? "praise_normal" : "praise_perfect"));
    }
    if (auto* animator = label.GetComponent<Engine::Animator>())
        animator->Play(normal ? "Normal" : "Perfect");
    Engine::Destroy(label, PraiseLifetime);
}

// Takes the stored level, from 0. Up to 13 the bonus is a power of the shown level times 5: level
// 0 gives 1 to any power, so 5, and a power of 2.83 pays 10, not 14. From 14 on it is a share of
// the previous level's need: half for levels 14 to 24, a third from 25.
BigInteger Interface::LevelUpBonusOf(int level) {
    if (level <= 13) {
        // Single precision, truncated to a whole number before the multiplication.
        const float power = std::pow(static_cast<float>(level + 1),
                                     static_cast<float>(GameController::GetGlobalX(level) - 1));
        return BigInteger(static_cast<std::int64_t>(power)) * BigInteger(5);
    }
    return GameController::NeedProgressOf(level - 1) / BigInteger(level + 1 > 25 ? 3 : 2);
}

void Interface::ShowLevelUp() {
    if (!LevelUpReady()) return;
    if (TutorialController* tutorial = Tutorial())
        tutorial->HideTutorial(Storage::TutorialType::Hand, TutorialController::LevelUpHint);
    // The bonus is fixed here, from the level before it rises, so that the window shows the sum
    // that is paid later. Only a watched video changes it in between.
    levelUpBonus = LevelUpBonusOf(Game().Level());
    if (LevelUpBonusLabel) LevelUpBonusLabel->SetText(Quillon::BigIntExtension::ToEString(levelUpBonus, 8));
    if (LevelUpWindow) OpenWindow(*LevelUpWindow);
    Engine::Handle<Interface> self(*this);
    Engine::DelayedCall(LevelUpEffectDelay, [self] {
        if (Interface* hud = self.get()) hud->ShowLevelUpEffect();
    });
}

void Interface::ShowLevelUpEffect() {
    for (Engine::ParticleEffect* effect : LevelUpEffects) {
        effect->GameObject().SetActive(true);
        effect->Play();
    }
}

void Interface::WatchAdForLevelUp() {
    AdsController* ads = AdsController::Instance();
    if (!ads) return;
    Engine::Handle<Interface> self(*this);
    // Both ways out of the window remember the count at the tap. If the video and the close path
    // each hold 0, the first to collect makes it 1, and the other finds 1 instead of 0 and pays
    // nothing.
    const int paid = levelUpsPaid;
    ads->ShowRewardedVideo([self, paid] {
        Interface* hud = self.get();
        if (!hud) return;
        if (ChannelMgr::HasInstance())
            ChannelMgr::Instance().SendStatisticEventWithParam("video_ad_play", "levelup");
        hud->StartRoutine(hud->LevelUpAfterAd(paid));
    });
}

Engine::Routine Interface::LevelUpAfterAd(int paid) {
    co_await Engine::WaitSeconds(RewardDelay);
    // Collected meanwhile (the close path came first): this video triples nothing, not even a
    // later level-up's bonus.
    if (paid != levelUpsPaid) co_return;
    Platform::DesignAnalytics::AddDesignEvent("AdX3:LevelUp");
    Velmora::SendAnalytic("Ads", {{"AdX3", "LevelUp"}});
    // Multiplies the stored bonus just before collecting, so a bonus of 5 is paid as 15 and
    // GetLevelUpReward need not know about the video. The count check has to come first, as this
    // line changes state shared with later level-ups.
    levelUpBonus *= BigInteger(AdMultiplier);
    GetLevelUpReward();
}

void Interface::CloseLevelUp() {
    Quillon::LogUtil::Log("CloseLevelUp");
    Engine::Handle<Interface> self(*this);
    const int paid = levelUpsPaid;
    auto collect = [self, paid] {
        Interface* hud = self.get();
        if (hud && hud->levelUpsPaid == paid) hud->GetLevelUpReward();
    };
    // The reward is paid from the interstitial's callback, or at once when there is no ads
    // controller, so a scene without ads still levels up.
    if (AdsController* ads = AdsController::Instance())
        ads->ShowInterstitial(std::move(collect));
    else
        collect();
}

// Checks readiness again, since an ad may have run since the window opened. The level rises before
// OnChangeLevel, so its listeners read the new level, but the coins are added only after it.
void Interface::GetLevelUpReward() {
    if (!LevelUpReady()) return;
    ++levelUpsPaid;
    GameController& game = Game();
    game.CurrentProgress = BigInteger(0);
    game.CurrentLevel->SetValue(game.Level() + 1);
    game.OnChangeLevel.Invoke();
    game.ChangeCoins(levelUpBonus);
    levelUpBonus = BigInteger(0);
    for (Engine::ParticleEffect* effect : LevelUpEffects)
        effect->GameObject().SetActive(false);
    if (LevelUpWindow) HideWindow(*LevelUpWindow);
    // The card window follows the level-up window once it has gone.
    Engine::DelayedCall(CardWindowDelay, [] {
        // The call captures nothing of the HUD and looks at the hook only when it fires, as the
        // card layer may have gone by then. Passing false opens the card window only if a card is
        // due.
        if (CardLayer::OpenRewardWindow) CardLayer::OpenRewardWindow(false);
    });
    // Read after the rise, so it is the old level as the player saw it. For the first level-up the
    // stored level goes from 0 to 1: OldLevel is sent as 1, NewLevel as 2, and the new-user event
    // matches on 1.
    const int level = game.Level();
    if (GameController::IsNewUser() && level == 1 && ChannelMgr::HasInstance())
        ChannelMgr::Instance().SendStatisticEventWithParam("new_user_arrive", "first_levelup");
    Platform::DesignAnalytics::AddDesignEvent("LevelUp:" + std::to_string(level + 1));
    Velmora::SendAnalytic("LevelUp",
                          {{"NewLevel", std::to_string(level + 1)}, {"OldLevel", std::to_string(level)}});
}

// The child order set here also decides which HUD window the back button closes, since BackButton
// takes the last active child as the top one.
void Interface::OpenWindow(Engine::SceneObject& window) {
    // Over the windows of its canvas opened before it, so that its shade takes the taps on them.
    window.GetTransform().SetAsLastSibling();
    window.SetActive(true);
    if (auto* animator = window.GetComponent<Engine::Animator>()) animator->Play("Show");
}

// Static, so the routine runs on the shared RoutineMgr rather than on a HUD. Without a runner
// nothing could end the wait, so the window is switched off at once, with no "Hide" animation.
void Interface::HideWindow(Engine::SceneObject& window) {
    Quillon::RoutineMgr* runner = Quillon::RoutineMgr::Instance();
    if (!runner) {
        window.SetActive(false);
        return;
    }
    runner->StartRoutine(HideLater(window.GetHandle()));
}

void Interface::FadeEffect(Engine::SceneObject& group, bool fadeIn) {
    StartRoutine(Engine::GroupFader::Fade(group.GetHandle(), fadeIn));
}

} // namespace ProjectApp
