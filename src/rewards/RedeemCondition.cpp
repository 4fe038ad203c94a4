/*
 * Builds one row of a condition list and keeps it in step with the numbers its caller passes in.
 * Create makes the scene objects and fills the pointers that Refresh and Hint later dereference,
 * so both need a component that came from Create. Refresh decides whether the row is met, and Hint
 * blinks the hand on the global timer. The timer callback holds `this`, which is why OnDestroy
 * disposes it.
 */
#include "rewards/RedeemCondition.h"

#include <fmt/format.h>

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "framework/timer/Timer.h"
#include "framework/timer/TimerUtil.h"
#include "rewards/RewardUi.h"

namespace ProjectApp {

// Rows are 110 high and stacked 130 apart, which leaves a gap of 20; row 2 sits at y -260.
RedeemCondition& RedeemCondition::Create(Engine::Transform& parent, int row) {
    Engine::SceneObject& o = RewardUi::Node(parent, "Condition" + std::to_string(row),
                                            {0, -130.0f * static_cast<float>(row)}, {760, 110})
                                 .GameObject();
    auto& back = o.AddComponent<Engine::Image>();
    back.color = Engine::Color::FromBytes(120, 70, 150, 200);
    back.raycastTarget = false;
    Engine::Transform& t = o.GetTransform();
    auto& c = o.AddComponent<RedeemCondition>();
    // Left of the row, pointing at it, clear of its text.
    c.HintImg = &RewardUi::Picture(t, "HintImg", RewardUi::Art("ui/hand"), {-418, -22}, {100, 120});
    c.HintImg->GameObject().SetActive(false);
    c.DesLabel = &RewardUi::Text(t, "DesLabel", "", 40, Engine::Color::White(), {-60, 0}, {560, 96});
    c.DesLabel->alignment = Engine::HorizontalAlign::Left;
    c.ProgressLabel = &RewardUi::Text(t, "ProgressLabel", "", 40, RewardUi::kGold, {300, 0}, {150, 80});
    c.FinishImg = &RewardUi::Picture(t, "FinishImg", RewardUi::Art("ui/cash_tick"), {310, 0}, {84, 84});
    return c;
}

void RedeemCondition::Refresh(const std::string& text, int progress, int total) {
    DesLabel->SetText(text);
    // Reaching the total is enough: 3 of 3 is met, and so is 0 of 0.
    IsFinish = progress >= total;
    DesLabel->color = IsFinish ? Engine::Color::FromBytes(90, 230, 110) : Engine::Color::White();
    FinishImg->GameObject().SetActive(IsFinish);
    ProgressLabel->SetText(fmt::format("({0}/{1})", progress, total));
    ProgressLabel->GameObject().SetActive(!IsFinish);
}

void RedeemCondition::Hint(std::function<void()> done) {
    // A hint still running is disposed first, so that two timers do not toggle the same image.
    if (hintTimer) hintTimer->Dispose();
    Quillon::Timer* timer = Quillon::TimerUtil::GlobalTimer();
    if (!timer) return;
    hintTimer = timer->AddRepeatTimer(HintTicks, HintInterval,
                                      [this, done = std::move(done)](Quillon::TimerInfo& info) {
                                          // An odd count shows the hand and an even one hides it,
                                          // so the last tick, at 0, leaves it hidden.
                                          HintImg->GameObject().SetActive(info.repeatCount % 2 == 1);
                                          if (info.repeatCount != 0) return;
                                          // Cleared before `done` runs, so a Hint started from
                                          // there finds no finished timer to dispose.
                                          hintTimer.reset();
                                          if (done) done();
                                      });
}

void RedeemCondition::OnDestroy() {
    if (hintTimer) hintTimer->Dispose();
}

} // namespace ProjectApp
