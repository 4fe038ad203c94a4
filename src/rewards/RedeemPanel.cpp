/*
 * Shows the balance and a grid of cards, one for each amount still to be redeemed. Create builds
 * the fixed parts, then Init adds the cards and wires the buttons; it must run once, before the
 * panel is used. The `cards` map ties a row id to its scene object, and Refresh prunes it against
 * the redeemed ids in PreferencesMgr before Layout places what is left. A tap on a card leads,
 * after a short delay, to the redeem window.
 */
#include "rewards/RedeemPanel.h"

#include <algorithm>

#include <fmt/format.h>

#include "config/redeemConditionVOModel.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "framework/timer/Timer.h"
#include "framework/timer/TimerUtil.h"
#include "rewards/GpCardCtrl.h"
#include "rewards/GpCardHud.h"
#include "rewards/RedeemWindow.h"
#include "rewards/RewardUi.h"
#include "services/PreferencesMgr.h"

namespace ProjectApp {

namespace {
constexpr Engine::Vector2 kSize{940, 1300};
constexpr Engine::Vector2 kCardSize{380, 300};
} // namespace

RedeemPanel& RedeemPanel::Create(Engine::Transform& parent) {
    Engine::SceneObject& window = RewardUi::WindowBody(parent, "RedeemPanel", "Cash Out", kSize);
    Engine::Transform& t = window.GetTransform();
    auto& panel = window.AddComponent<RedeemPanel>();
    RewardUi::Picture(t, "BalanceBack", RewardUi::Art("ui/cash_card"), {0, 290}, {500, 250});
    RewardUi::Text(t, "BalanceTitle", "My balance", 40, RewardUi::kInk, {0, 440}, {500, 60});
    panel.GpCardText =
        &RewardUi::Text(t, "GpCardText", "$ 0.00", 84, Engine::Color::White(), {0, 298}, {400, 120});
    panel.GpCardText->bold = true;
    RewardUi::Text(t, "Hint", "Choose an amount to send to PayPal", 38, RewardUi::kInk, {0, 135}, {820, 60});
    panel.RedeemCardLayout = &RewardUi::Node(t, "RedeemCardLayout", {0, -240}, {820, 640}).GetTransform();
    // The button straddles the lower edge: its centre is at -650 + 20 = -630, so with a height of
    // 120 it hangs 40 below the window.
    panel.BackBtn =
        &RewardUi::CaptionButton(t, "BackBtn", "ui/button_blue", "Back", {0, -kSize.y / 2 + 20}, {300, 120});
    return panel;
}

void RedeemPanel::Init() {
    BackBtn->onClick.AddListener([this] { Close(); });
    const auto& redeemed = PreferencesMgr::Instance().RedeemCardIds();
    for (const auto& row : redeemConditionVOModel::Instance().GetList()) {
        // Rows redeemed earlier get no card at all; Refresh deals with those redeemed while the
        // panel exists.
        if (std::find(redeemed.begin(), redeemed.end(), row.id) != redeemed.end()) continue;
        Engine::SceneObject& card =
            RewardUi::Node(*RedeemCardLayout, "Card" + std::to_string(row.id), {0, 0}, kCardSize)
                .GameObject();
        card.AddComponent<Engine::Image>().sprite = RewardUi::Art("ui/cash_card");
        auto& label = RewardUi::Text(card.GetTransform(), "Label", "$ " + std::to_string(row.reward), 84,
                                     Engine::Color::White(), {0, 30}, {320, 120});
        label.bold = true;
        auto& button = RewardUi::CaptionButton(card.GetTransform(), "Button", "ui/button_small_green",
                                               "Redeem", {0, -95}, {220, 90}, 40);
        // The listener keeps the id and looks the row up again on each tap, so it holds no
        // reference into the table.
        const std::int32_t id = row.id;
        button.onClick.AddListener([this, id] {
            if (const auto* vo = redeemConditionVOModel::Instance().GetVO(id)) OnCardClick(*vo);
        });
        cards[row.id] = &card;
    }
    Refresh();
}

// Reads the redeemed ids afresh, so a new id has to be in PreferencesMgr before this is called.
// Ids without a card are skipped, which makes repeated calls harmless.
void RedeemPanel::Refresh() {
    for (std::int32_t id : PreferencesMgr::Instance().RedeemCardIds()) {
        auto it = cards.find(id);
        if (it == cards.end()) continue;
        Engine::Destroy(*it->second);
        // Erased together with the object, because Layout would otherwise move a destroyed card.
        cards.erase(it);
    }
    Layout();
}

// Two cards a row, in table order (the map of cards is ordered by id).
void RedeemPanel::Layout() {
    // Counts the cards placed, not the table rows, so the cards after a redeemed one move up and
    // leave no hole.
    int i = 0;
    for (const auto& row : redeemConditionVOModel::Instance().GetList()) {
        const auto found = cards.find(row.id);
        if (found == cards.end()) continue;
        Engine::SceneObject* card = found->second;
        // The columns are at x -205 and 205 (380 / 2 + 15), and the rows step down by 320. The
        // third card has i = 2 and lands at -205, -150.
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (kCardSize.x / 2 + 15);
        const float y = 170.0f - static_cast<float>(i / 2) * (kCardSize.y + 20);
        card->GetTransform().SetLocalPosition({x, y, 0});
        ++i;
    }
}

void RedeemPanel::Open() {
    ShowBalance(GpCardCtrl::instance ? GpCardCtrl::instance->Balance() : 0.0f);
    OpenWindow(true);
}

void RedeemPanel::ShowBalance(float dollars) {
    if (GpCardText) GpCardText->SetText(fmt::format("$ {:.2f}", dollars));
}

void RedeemPanel::Close() {
    HideWindow(true);
}

void RedeemPanel::OnCardClick(const redeemConditionVO& row) {
    // A second tap within the delay replaces the first, so the window opens for the card tapped
    // last.
    if (openTimer) openTimer->Dispose();
    Quillon::Timer* timer = Quillon::TimerUtil::GlobalTimer();
    if (!timer) return;
    const std::int32_t id = row.id;
    openTimer = timer->AddTimer(OpenDelay, [this, id](Quillon::TimerInfo&) {
        openTimer.reset();
        const auto* vo = redeemConditionVOModel::Instance().GetVO(id);
        // The row and the window are looked up when the delay is over, since either may be absent
        // by then.
        if (vo && GpCardHud::Instance && GpCardHud::Instance->redeemWindow)
            GpCardHud::Instance->redeemWindow->Open(*vo);
    });
}

void RedeemPanel::OnDestroy() {
    // The pending callback captures `this` and must not outlive the panel.
    if (openTimer) openTimer->Dispose();
}

} // namespace ProjectApp
