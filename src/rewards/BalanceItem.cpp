/*
 * Builds a plate with three labels side by side and later fills them from one redemption record.
 * Create makes the node, the non-clickable back and the labels, and stores the labels in the
 * component; Refresh writes through those pointers, so a row has to come from Create before it is
 * refreshed. StatusKey turns the numeric status into a translation key, which Refresh looks up in
 * the current language.
 */
#include "rewards/BalanceItem.h"

#include "config/localisation/TranslatorTools.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "rewards/RewardUi.h"

namespace ProjectApp {

BalanceItem& BalanceItem::Create(Engine::Transform& parent) {
    constexpr float width = 780, half = width / 2, inset = RewardUi::kRowInset;
    Engine::SceneObject& o = RewardUi::Node(parent, "BalanceItem", {0, 0}, {width, 90}).GameObject();
    auto& back = o.AddComponent<Engine::Image>();
    back.color = RewardUi::kPlate;
    back.raycastTarget = false;
    Engine::Transform& t = o.GetTransform();
    auto& item = o.AddComponent<BalanceItem>();
    // Time | amount | status, the outer two kept off the row's ends.
    constexpr float timeWidth = 330, statusWidth = 210;
    // Positions are label centres measured from the row's middle: half the row is 390, so this
    // centre lies at -390 + inset + 165 and its left edge sits exactly one inset inside the plate.
    item.TimeLabel = &RewardUi::Text(t, "TimeLabel", "", 34, Engine::Color::White(),
                                     {-half + inset + timeWidth / 2, 0}, {timeWidth, 80});
    item.GiftLabel = &RewardUi::Text(t, "GiftLabel", "", 40, Engine::Color::White(), {55, 0}, {150, 80});
    item.StatusLabel = &RewardUi::Text(t, "StatusLabel", "", 36, Engine::Color::White(),
                                       {half - inset - statusWidth / 2, 0}, {statusWidth, 80});
    return item;
}

std::string BalanceItem::StatusKey(std::int32_t status) {
    switch (status) {
    case 0:
        return "processing";
    case 1:
        return "succeed";
    case 2:
        return "pending";
    case -2:
        return "failed";
    case -1:
        return "violation";
    default:
        return {};
    }
}

void BalanceItem::Refresh(const std::string& time, const std::string& gift, std::int32_t status) {
    const std::string key = StatusKey(status);
    Engine::Color colour = Engine::Color::White();
    if (status == 1) colour = RewardUi::kMint;
    // Status -2 (failed) keeps white like the open states; only 1 and -1 change the colour, and it
    // applies to all three labels.
    if (status == -1) colour = RewardUi::kRose;
    TimeLabel->SetText(time);
    GiftLabel->SetText(gift);
    // An unknown status has no key, so the translator is not asked and the label is cleared, which
    // matters when a reused row showed another status before.
    StatusLabel->SetText(key.empty() ? std::string() : TranslatorTools::GetTranslate(key));
    for (Engine::Label* label : {TimeLabel, GiftLabel, StatusLabel})
        label->color = colour;
}

} // namespace ProjectApp
