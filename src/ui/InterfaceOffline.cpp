// The HUD's offline income: what the bought lanes earn per minute, the income of the time away,
// its window, and what going to the background keeps for it (the boost clock, the session stamp,
// the come-back notifications).
#include <algorithm>

#include "channel/ChannelMgr.h"
#include "engine/Runtime.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Label.h"
#include "gameplay/GameController.h"
#include "gameplay/Level.h"
#include "gameplay/MapController.h"
#include "numbers/BigIntExtension.h"
#include "numbers/xShrink.h"
#include "platform/DesignAnalytics.h"
#include "storage/xTime.h"
#include "ui/Interface.h"
#include "ui/Notifications.h"
#include "ui/ads/AdsController.h"
#include "ui/ads/Velmora.h"

namespace ProjectApp {

using Quillon::BigInteger;
using Storage::UpgradeType;

BigInteger Interface::GetAllLinesEarning() const {
    const std::int64_t now = Now();
    const int c = endBoostTime->Value() - now > 0 ? 2 : leftBoostTime->Value() < 1 ? 1 : 2;
    BigInteger total(0);
    MapController* map = Map();
    if (!map) return total;
    for (const Level* lane : map->AllLevels) {
        if (!lane->Bought()) continue;
        const float s = lane->GetUpgradeParam(UpgradeType::Speed);
        const float r = lane->GetUpgradeParam(UpgradeType::Reward);
        const float n = lane->GetUpgradeParam(UpgradeType::Count);
        const BigInteger a =
            BigInteger(static_cast<std::int64_t>(static_cast<float>(c) * r)) * lane->SkittleReward();
        const float throws = ((s - 1.0f) * 100.0f + 100.0f) / 100.0f * OfflineThrowsPerMinute * n;
        total += a * BigInteger(static_cast<std::int64_t>(throws));
    }
    return total;
}

BigInteger Interface::OfflineIncomeFor(int minutes) const {
    if (minutes < 1) minutes = Tolvix::xTime::AFK::Load(Tolvix::AFKSessionParam::Minuts);
    const int m = std::clamp(minutes, 0, OfflineMinutesCap);
    if (m == 0) return BigInteger(0);
    const BigInteger earning = GetAllLinesEarning();
    const std::int64_t now = Now();
    std::int64_t extra = 0;
    if (endBoostTime->Value() - now >= 1)
        extra = (now - exitTime->Value()) / 60;
    else if (leftBoostTime->Value() >= 1)
        extra = leftBoostTime->Value() / 60;
    const BigInteger income = earning * BigInteger(m) + earning * BigInteger(extra);
    const BigInteger cap = Game().NeedProgress(-1);
    return BigInteger(Quillon::BigIntExtension::Clamp(income, BigInteger(0), cap));
}

BigInteger Interface::CalculateOfflineIncome(int minutes) {
    offlineEarningCoins = BigInteger(0);
    offlineEarningCoins = OfflineIncomeFor(minutes);
    return offlineEarningCoins;
}

void Interface::ShowOfflineIncome() {
    // A window still open from an earlier return keeps what it shows: a resume within a minute
    // adds nothing, a later one adds the new time away.
    const bool open = OfflineEarning && OfflineEarning->ActiveSelf();
    const BigInteger pending = open ? offlineEarningCoins : BigInteger(0);
    const BigInteger amount = OfflineIncomeFor(0);
    if (amount == 0) return;
    offlineEarningCoins = pending + amount;
    leftBoostTime->SetValue(0);
    if (OfflineEarningLabel) {
        Engine::Transform* parent = OfflineEarningLabel->GetTransform().Parent();
        Engine::Animator* animator = parent ? parent->Object().GetComponent<Engine::Animator>() : nullptr;
        Tolvix::xShrink::SmoothShrink(*this, *OfflineEarningLabel, offlineEarningCoins, OfflineCountStep,
                                      animator);
    }
    if (OfflineEarning) OpenWindow(*OfflineEarning);
}

void Interface::WatchAdForOfflineIncome() {
    AdsController* ads = AdsController::Instance();
    if (!ads || AdOnItsWay()) return;
    Engine::Handle<Interface> self(*this);
    ads->ShowRewardedVideo([self] {
        Interface* hud = self.get();
        if (!hud) return;
        if (ChannelMgr::HasInstance())
            ChannelMgr::Instance().SendStatisticEventWithParam("video_ad_play", "offline");
        hud->StartRoutine(hud->OfflineAfterAd());
    });
}

Engine::Routine Interface::OfflineAfterAd() {
    co_await Engine::WaitSeconds(RewardDelay);
    offlineEarningCoins *= BigInteger(AdMultiplier);
    CloseOfflineIncome();
    Platform::DesignAnalytics::AddDesignEvent("AdX3:OfflineIncome");
    Velmora::SendAnalytic("Ads", {{"AdX3", "OfflineIncome"}});
}

void Interface::CloseOfflineIncome() {
    Game().ChangeCoins(offlineEarningCoins);
    // Paid once: a collect tapped while the video's reward is still on its way leaves nothing for
    // the reward to pay a second time.
    offlineEarningCoins = BigInteger(0);
    if (OfflineEarning && OfflineEarning->ActiveSelf()) HideWindow(*OfflineEarning);
}

void Interface::LaunchNotifications() {
    // The day's income is worked out aside: the window's pending amount stays what it shows.
    Notifications::Launch(OfflineIncomeFor(OfflineMinutesCap), NotificationsTexts);
}

// ---- Background and quit ----------------------------------------------------------------------------

void Interface::ListenAppState(bool on) {
    if (!Engine::Runtime::Exists()) return;
    Engine::Application& app = Engine::Runtime::Current().GetApplication();
    if (on) {
        pauseHook = app.OnPause([this](bool paused) { OnAppPause(paused); });
        quitHook = app.OnQuit([this] { QuitSteps(); });
        return;
    }
    app.RemoveListener(pauseHook);
    app.RemoveListener(quitHook);
}

void Interface::OnAppPause(bool paused) {
    // An ad on screen pauses the app too; that pause is not the player leaving.
    if (!AdsController::AdClosed) return;
    if (paused)
        QuitSteps();
    else
        ShowOfflineIncome();
}

void Interface::QuitSteps() {
    MapController* map = Map();
    if (map && map->InBoost) {
        exitTime->SetValue(Now());
        leftBoostTime->SetValue(static_cast<int>(endBoostTime->Value() - exitTime->Value()));
        // Written now: the game's own save at this pause may already have run.
        exitTime->Save();
        leftBoostTime->Save();
    }
    Tolvix::xTime::AFK::Start();
    LaunchNotifications();
}

} // namespace ProjectApp
