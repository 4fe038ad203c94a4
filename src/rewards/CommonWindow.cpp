/*
 * Shows a countdown to the server's midnight. Create builds the labels and the button, Init wires
 * the button, and Update rewrites the countdown from the server clock. No remaining time is
 * stored, so the display follows any change of that clock.
 */
#include "rewards/CommonWindow.h"

#include <fmt/format.h>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "framework/time/DateTimeMgr.h"
#include "rewards/RewardUi.h"

namespace ProjectApp {

namespace {
constexpr Engine::Vector2 kSize{900, 900};
constexpr std::int64_t kDay = 86400;
} // namespace

CommonWindow& CommonWindow::Create(Engine::Transform& parent) {
    Engine::SceneObject& window = RewardUi::WindowBody(parent, "CommonWindow", "Come back tomorrow", kSize);
    Engine::Transform& t = window.GetTransform();
    auto& w = window.AddComponent<CommonWindow>();
    RewardUi::Picture(t, "Card", RewardUi::Art("ui/cash_card"), {0, 170}, {400, 220});
    auto& text = RewardUi::Text(t, "Message", "Today's cash-outs are all taken. New ones open in", 44,
                                RewardUi::kInk, {0, -20}, {780, 130});
    text.wrap = true;
    w.CdLabel = &RewardUi::Text(t, "CdLabel", "00:00:00", 96, Engine::Color::FromBytes(235, 90, 60),
                                {0, -150}, {600, 120});
    w.CdLabel->bold = true;
    w.OkBtn = &RewardUi::CaptionButton(t, "OkBtn", "ui/button_green", "OK", {0, -320}, {340, 130}, 60);
    return w;
}

void CommonWindow::Init() {
    OkBtn->onClick.AddListener([this] { Close(); });
}

void CommonWindow::Open() {
    OpenWindow(true);
    // Fills in the time at once, so the window does not first appear with the text of an earlier
    // opening or the initial zeros.
    Update();
}

void CommonWindow::Close() {
    HideWindow(true);
}

std::string CommonWindow::Countdown(std::int64_t secondsOfDay) {
    // The double modulo brings any input into 0 to 86399, negatives too: -1 becomes 86399 and
    // leaves 1 second. An input of 3661 leaves 82739, shown as "22:58:59".
    const std::int64_t left = kDay - ((secondsOfDay % kDay) + kDay) % kDay;
    // Exactly at midnight a whole day is left, which is shown as "00:00:00" instead of "24:00:00".
    const std::int64_t shown = left == kDay ? 0 : left;
    return fmt::format("{:02}:{:02}:{:02}", shown / 3600, shown / 60 % 60, shown % 60);
}

void CommonWindow::Update() {
    // Without a label or a clock the text stays as it is.
    if (!CdLabel || !Quillon::DateTimeMgr::HasInstance()) return;
    const Quillon::DateTime now = Quillon::DateTimeMgr::Instance().GetServerCurrDateTime();
    CdLabel->SetText(Countdown(std::int64_t(now.Hour()) * 3600 + now.Minute() * 60 + now.Second()));
}

} // namespace ProjectApp
