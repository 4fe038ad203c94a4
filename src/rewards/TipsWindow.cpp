#include "rewards/TipsWindow.h"

#include "config/localisation/TranslatorTools.h"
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
constexpr Engine::Vector2 kSize{900, 1000};
// Drawn from left to right in this order; the loop in Create reads exactly three entries, so
// change both together.
constexpr const char* kPropNames[] = {"ui/icon_speed", "ui/icon_reward", "ui/icon_count"};
} // namespace

TipsWindow& TipsWindow::Create(Engine::Transform& parent) {
    Engine::SceneObject& window = RewardUi::WindowBody(parent, "TipsWindow", "How to cash out", kSize);
    Engine::Transform& t = window.GetTransform();
    auto& w = window.AddComponent<TipsWindow>();
    w.CloseBtn = &RewardUi::CloseButton(window, kSize);
    // Each line on a plate of its own, light on dark, so that its yellow number reads.
    auto line = [&](const char* name, float y, float height) {
        Engine::UIRect& plate = RewardUi::Node(t, std::string(name) + "Plate", {0, y}, {800, height});
        auto& back = plate.GameObject().AddComponent<Engine::Image>();
        back.color = RewardUi::kPlate;
        back.raycastTarget = false;
        auto& label = RewardUi::Text(plate.GetTransform(), name, "", 44, Engine::Color::White(), {0, 0},
                                     {800 - 2 * RewardUi::kRowInset, height - 10});
        label.alignment = Engine::HorizontalAlign::Left;
        return &label;
    };
    w.ActiveDaysLab = line("ActiveDaysLab", 290, 90);
    w.LevelLab = line("LevelLab", 185, 90);
    w.PropLab = line("PropLab", 45, 140);
    w.PropLab->wrap = true;
    for (int i = 0; i < 3; ++i) {
        const float x = -240.0f + 240.0f * static_cast<float>(i);
        RewardUi::Picture(t, "Prop" + std::to_string(i), RewardUi::Art(kPropNames[i]), {x, -160}, {120, 120});
        auto& plus = RewardUi::CaptionButton(t, "Plus" + std::to_string(i), "ui/button_small_green", "+",
                                             {x, -290}, {110, 100}, 60);
        w.PlusAnims.push_back(&plus.GameObject());
    }
    w.HandAnimGo =
        &RewardUi::Picture(t, "HandAnimGo", RewardUi::Art("ui/hand"), {60, -360}, {120, 146}).GameObject();
    w.HandAnimGo->SetActive(false);
    return w;
}

void TipsWindow::Init() {
    CloseBtn->onClick.AddListener([this] { Close(); });
    language.Listen([this] {
        if (curVo) Retranslate();
    });
}

void TipsWindow::Retranslate() {
    // Each count in the form it takes: "Reach 1 level;", "Reach 10 levels;".
    const auto line = [](const char* key, int count) {
        return TranslatorTools::Fill(TranslatorTools::GetTranslate(key, count), std::to_string(count));
    };
    ActiveDaysLab->SetText(line("tips_active_days", curVo->activeDays));
    LevelLab->SetText(line("tips_level", curVo->level));
    PropLab->SetText(line("tips_props", curVo->usePropTimes));
}

void TipsWindow::Open(const redeemConditionVO& row) {
    curVo = row;
    Retranslate();
    OpenWindow(true);
    // The "+" buttons pulse once: a quick swell and back.
    for (Engine::SceneObject* plus : PlusAnims) {
        Engine::Transform& tr = plus->GetTransform();
        tr.SetLocalScale({1, 1});
        Engine::Tween::Scale(tr, {1.25f, 1.25f}, 0.2f).SetEase(Engine::Ease::OutQuad).OnComplete([&tr] {
            Engine::Tween::Scale(tr, {1, 1}, 0.2f).SetEase(Engine::Ease::InQuad);
        });
    }
    StopBlink();
    ticks = 0;
    if (Quillon::Timer* timer = Quillon::TimerUtil::GlobalTimer())
        timerInfo = timer->AddLoopTimer(HandBlink, [this](Quillon::TimerInfo&) {
            HandAnimGo->SetActive(ticks % 2 == 0);
            ++ticks;
        });
}

void TipsWindow::Close() {
    StopBlink();
    HideWindow(true);
}

// May be called with no timer running, as Open does the first time. The reset keeps a later call
// from disposing the same timer again.
void TipsWindow::StopBlink() {
    if (timerInfo) timerInfo->Dispose();
    timerInfo.reset();
}

// The window can be destroyed while still open, and the loop's callback uses this, so the timer
// must end here as well.
void TipsWindow::OnDestroy() {
    StopBlink();
}

} // namespace ProjectApp
