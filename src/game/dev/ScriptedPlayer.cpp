/*
 * Plays the game in rounds: one call makes every move that is possible at that moment, then
 * returns. Balls are thrown and level-ups taken first, then the optional card and cash-out work,
 * and last the coins are spent on a lane and on upgrades. Cards and cash-outs go through windows
 * that need several rounds, so their progress is kept in members between calls and a round moves
 * them on by a step at most. Both read game time, so their waits stretch and shrink with it.
 */
#include "game/dev/ScriptedPlayer.h"

#include <algorithm>

#include "config/redeemConditionVOModel.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/dev/DevCommands.h"
#include "gameplay/Ball.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayConstants.h"
#include "gameplay/Level.h"
#include "gameplay/MapController.h"
#include "platform/VelmoraSdk.h"
#include "rewards/GpCardHud.h"
#include "rewards/RedeemPanel.h"
#include "rewards/RedeemSuccessWindow.h"
#include "rewards/RedeemWindow.h"
#include "services/PreferencesMgr.h"
#include "ui/Interface.h"

namespace ProjectApp {

using Storage::UpgradeType;

namespace {

// Exclusive limits: an upgrade is bought while its value is below the limit, so a count of 9 is
// still raised and a count of 10 is not.
constexpr int SpeedLimit = 200, RewardLimit = 199, CountLimit = 10;

} // namespace

int ScriptedPlayer::LanesBought() const {
    MapController* map = MapController::Instance();
    return map ? map->GetOpenedLevelCount() : 0;
}

// Does nothing until both the map and the game controller exist, so early calls are harmless to
// the counters.
void ScriptedPlayer::Play() {
    MapController* map = MapController::Instance();
    GameController* game = GameController::Instance();
    if (!map || !game) return;
    for (Level* lane : map->AllLevels) {
        Ball* ball = lane->MyBall.get();
        if (lane->Bought() && ball && ball->myState == Storage::BallState::AtPoint &&
            !lane->ballThrowStarting)
            lane->ThrowBall(Storage::Constants::MaxThrowForce);
    }
    // Loops because one round may find several level-ups due; each success is counted, and the
    // first refusal ends it.
    while (DevCommands::LevelUp())
        ++levelUps;
    if (cash) {
        Cards();
        Redeem(Engine::Runtime::Current().GetTime().timeAsDouble);
    }
    // Buys one lane a round at most, the first in map order that is allowed and affordable. A lane
    // that is allowed but too dear does not hold coins back: the upgrades below may still spend
    // them.
    for (Level* lane : map->AllLevels)
        if (!lane->Bought() && game->Level() >= lane->LevelForOpen() && game->Coins >= lane->lineCost()) {
            lane->BuyLine();
            break;
        }
    // Ends only through the return below: no upgrade under its limit, or the cheapest one too
    // dear. Costs are read afresh after each purchase, since the last one may have changed them.
    while (true) {
        Level* best = nullptr;
        UpgradeType bestType = UpgradeType::Speed;
        Quillon::BigInteger bestCost;
        for (Level* lane : map->AllLevels) {
            if (!lane->Bought()) continue;
            const std::pair<UpgradeType, bool> open[] = {
                {UpgradeType::Speed, lane->SpeedUpgrade->Value() < SpeedLimit},
                {UpgradeType::Reward, lane->RewardUpgrade->Value() < RewardLimit},
                {UpgradeType::Count, lane->CountUpgrade->Value() < CountLimit}};
            for (auto [type, available] : open) {
                if (!available) continue;
                Quillon::BigInteger cost = game->GetUpgradeCost(type, *lane);
                // Strictly cheaper, so a tie keeps the first found: with Speed and Count both at
                // 50 on one lane, Speed is bought. The null test comes first because bestCost
                // means nothing until a candidate is stored.
                if (!best || cost < bestCost) {
                    best = lane;
                    bestType = type;
                    bestCost = cost;
                }
            }
        }
        if (!best || game->Coins < bestCost) return;
        best->UpgradeLevel(bestType);
        ++upgrades;
    }
}

// Makes one press a round at most; the order of the branches is the priority, with the rate-us
// prompt ahead of the card window.
void ScriptedPlayer::Cards() {
    GpCardHud* hud = GpCardHud::Instance;
    if (!hud || Platform::VelmoraSdk::Instance().Showing()) return;
    const double now = Engine::Runtime::Current().GetTime().timeAsDouble;
    Engine::Scene& scene = Engine::Runtime::Current().GetScene();
    if (Engine::SceneObject* later = scene.FindPath("[RateUsDialog]/Card/Later")) {
        DevCommands::Press(*later, "rate-us Later");
        return;
    }
    // The wait is 5 game seconds: a tap at 12.0 is repeated at 17.0 if the card is still there.
    // cardTaps counts taps, so that card counts twice.
    if (hud->IsRewardWindowOpen() && hud->cardShown) {
        // One tap a card; again only when it stayed (no video was ready then).
        if (collectTappedAt >= 0 && now - collectTappedAt < 5) return;
        DevCommands::Press(hud->CollectBtn->GameObject(), "card Collect");
        collectTappedAt = now;
        ++cardTaps;
        return;
    }
    // No card is showing now, so the next one gets its first tap without the wait.
    collectTappedAt = -1;
    // Pickups and offers wait for a running cash-out, because an open reward window makes Redeem
    // return before it looks at its state.
    if (cashOut != CashOut::Idle) return;
    if (hud->GpCardPropGo->ActiveInHierarchy()) {
        DevCommands::Press(*hud->GpCardPropGo, "card pickup");
        return;
    }
    // The rush and bomb offers, paid by a video: what the first cash-out's boosts count.
    if (Interface* game = Interface::Instance())
        for (Engine::Button* offer : {game->RushButton, game->BombButton})
            if (offer && offer->interactable && offer->GameObject().ActiveInHierarchy()) {
                DevCommands::Press(offer->GameObject(), "boost offer");
                ++offerTaps;
                return;
            }
}

// A state machine that takes one step a call. cashOutAt changes meaning with the state: the next
// look in Idle, the latest moment for the window to open in Panel, and the time to tidy up in
// Address.
void ScriptedPlayer::Redeem(double now) {
    GpCardHud* hud = GpCardHud::Instance;
    if (!hud || !hud->redeemPanel || !hud->redeemWindow || hud->IsRewardWindowOpen()) return;
    RedeemWindow& window = *hud->redeemWindow;
    PreferencesMgr& prefs = PreferencesMgr::Instance();
    switch (cashOut) {
    case CashOut::Idle: {
        if (now < cashOutAt) return;
        // Set before the list is searched, so a look that finds nothing also costs the full 60
        // seconds.
        cashOutAt = now + CashOutEvery;
        const auto& redeemed = prefs.RedeemCardIds();
        for (const redeemConditionVO& row : redeemConditionVOModel::Instance().GetList()) {
            if (std::find(redeemed.begin(), redeemed.end(), row.id) != redeemed.end()) continue;
            // The first amount not yet redeemed decides alone: if the balance is short of it,
            // later rows are not tried. The small margin absorbs float rounding, so 9.99995 passes
            // for 10.
            if (prefs.GpCardCurrentReward() + 1e-4f < static_cast<float>(row.reward)) return;
            hud->OpenGpCardCashOutWindow();
            hud->redeemPanel->OnCardClick(row);
            cashOut = CashOut::Panel;
            cashOutAt = now + 2;
            return;
        }
        return;
    }
    case CashOut::Panel:
        // The amount's window opens a moment after its card was tapped.
        if (!window.IsOpen() && now < cashOutAt) return;
        if (!window.IsOpen() || !window.AllConditionsMet()) {
            if (window.IsOpen()) window.Close();
            hud->redeemPanel->Close();
            cashOutAt = now + CashOutEvery;
            cashOut = CashOut::Idle;
            return;
        }
        window.OnCashOutClick();
        cashOut = CashOut::Window;
        return;
    case CashOut::Window:
        // Today's count comes from the server first; a full day closes it.
        if (window.counterAsked) return;
        if (!window.IsOpen() || !window.RedeemGo->ActiveSelf()) {
            if (window.IsOpen()) window.Close();
            hud->redeemPanel->Close();
            cashOut = CashOut::Idle;
            return;
        }
        window.FirstEmailInputField->SetText(email);
        window.SecondEmailInputField->SetText(email);
        window.OnRedeemClick();
        // Counts requests sent, whatever the answer turns out to be.
        ++redemptionsAsked;
        cashOut = CashOut::Address;
        cashOutAt = now + 5;
        return;
    case CashOut::Address:
        // The answer shows the success window (or leaves this one with a toast).
        if (now < cashOutAt) return;
        if (hud->redeemSuccessWindow && hud->redeemSuccessWindow->IsOpen()) hud->redeemSuccessWindow->Close();
        if (window.IsOpen()) window.Close();
        hud->redeemPanel->Close();
        cashOutAt = now + CashOutEvery;
        cashOut = CashOut::Idle;
        return;
    }
}

} // namespace ProjectApp
