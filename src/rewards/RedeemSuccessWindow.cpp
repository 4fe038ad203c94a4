/*
 * Plays the confirmation of a redemption: a card with a tick, a message, an OK button and a ring
 * of stars that fly outward. Create builds the controls and keeps the pointers that Init and
 * PlayEffects use, so it comes first, and Init wires the OK button. Open plays one burst,
 * schedules another and shows the window with the banner; Close hides both.
 */
#include "rewards/RedeemSuccessWindow.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/anim/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "framework/timer/Timer.h"
#include "framework/timer/TimerUtil.h"
#include "rewards/RewardUi.h"

namespace ProjectApp {

namespace {
constexpr Engine::Vector2 kSize{900, 900};
constexpr int kStars = 10;
constexpr float kBurstRadius = 340.0f;
} // namespace

RedeemSuccessWindow& RedeemSuccessWindow::Create(Engine::Transform& parent) {
    Engine::SceneObject& window =
        RewardUi::WindowBody(parent, "RedeemSuccessWindow", "Congratulations!", kSize);
    Engine::Transform& t = window.GetTransform();
    auto& w = window.AddComponent<RedeemSuccessWindow>();
    // The stars burst from behind the card.
    for (int i = 0; i < kStars; ++i) {
        auto& star = RewardUi::Picture(t, "Effect" + std::to_string(i), RewardUi::Art("ui/icon_star"),
                                       {0, 120}, {90, 90});
        w.Effects.push_back(&star.GameObject());
    }
    RewardUi::Picture(t, "Card", RewardUi::Art("ui/cash_card"), {0, 120}, {460, 250});
    RewardUi::Picture(t, "Tick", RewardUi::Art("ui/cash_tick"), {170, 30}, {110, 110});
    auto& text = RewardUi::Text(t, "Message", "Your cash is on its way to PayPal!", 46, RewardUi::kInk,
                                {0, -110}, {780, 140});
    text.wrap = true;
    w.OkBtn = &RewardUi::CaptionButton(t, "OkBtn", "ui/button_green", "OK", {0, -300}, {340, 130}, 60);
    return w;
}

void RedeemSuccessWindow::Init() {
    OkBtn->onClick.AddListener([this] { Close(); });
}

void RedeemSuccessWindow::Open() {
    PlayEffects();
    // Closing does not cancel this timer, so the second burst may run on a hidden window. The
    // handle tests false once the window is destroyed, where a captured this would dangle.
    if (Quillon::Timer* timer = Quillon::TimerUtil::GlobalTimer())
        timer->AddTimer(SecondBurst,
                        [handle = Engine::Handle<RedeemSuccessWindow>(*this)](Quillon::TimerInfo&) {
                            if (handle) handle->PlayEffects();
                        });
    OpenWindow(true);
}

void RedeemSuccessWindow::Close() {
    HideWindow(true);
}

void RedeemSuccessWindow::PlayEffects() {
    for (std::size_t i = 0; i < Effects.size(); ++i) {
        Engine::Transform& tr = Effects[i]->GetTransform();
        // Spreads the stars evenly over a full turn. With 10 stars the step is 36 degrees: star 0
        // ends at (340, 120) and star 5 at (-340, 120). The factor 0.45 flattens the circle, so
        // the ring reaches at most 153 above or below its centre.
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(Effects.size());
        // Back to the start, or the second burst would begin where the first one ended.
        tr.SetLocalPosition({0, 120, 0});
        tr.SetLocalScale({0.2f, 0.2f});
        Engine::Tween::MoveLocal(
            tr, {kBurstRadius * std::cos(angle), 120 + kBurstRadius * 0.45f * std::sin(angle), 0}, 0.6f)
            .SetEase(Engine::Ease::OutQuad);
        Engine::Tween::Scale(tr, {1, 1}, 0.6f).SetEase(Engine::Ease::OutQuad);
    }
}

} // namespace ProjectApp
