/*
 * Asks the server for the redemption history when opened and lays the answer out as a column of
 * rows. Create builds the fixed parts, Init connects the button, the server message and the
 * language change, and Open sends the request. The reply lands in OnRedeemHistory, which replaces
 * recordList and calls Refresh to match the row objects to it. Rows are pooled in itemList: they
 * are made on demand, hidden when surplus and reused by later replies.
 */
#include "rewards/BalanceWindow.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "framework/Delegate.h"
#include "framework/time/DateTimeMgr.h"
#include "net/WSNetDispatcher.h"
#include "net/protocol/BalanceProto.h"
#include "net/protocol/WSNetMsg.h"
#include "rewards/BalanceItem.h"
#include "rewards/RewardUi.h"

namespace ProjectApp {

namespace {
constexpr Engine::Vector2 kSize{900, 1200};
} // namespace

BalanceWindow& BalanceWindow::Create(Engine::Transform& parent) {
    Engine::SceneObject& window = RewardUi::WindowBody(parent, "BalanceWindow", "My Cash History", kSize);
    Engine::Transform& t = window.GetTransform();
    auto& w = window.AddComponent<BalanceWindow>();
    RewardUi::Text(t, "TimeHead", "Time", 38, RewardUi::kInk, {-210, 400}, {360, 60});
    RewardUi::Text(t, "GiftHead", "Cash", 38, RewardUi::kInk, {60, 400}, {160, 60});
    RewardUi::Text(t, "StatusHead", "Status", 38, RewardUi::kInk, {265, 400}, {230, 60});
    w.ItemTrans = &RewardUi::Node(t, "ItemTrans", {0, 330}, {780, 10}).GetTransform();
    w.EmptyLabel = &RewardUi::Text(t, "EmptyLabel", "No cash-outs yet. Keep bowling!", 44, RewardUi::kInk,
                                   {0, 100}, {760, 80});
    w.OkBtn = &RewardUi::CaptionButton(t, "OkBtn", "ui/button_green", "OK", {0, -kSize.y / 2 + 110},
                                       {340, 130}, 60);
    return w;
}

// Needs OkBtn from Create, and is meant to run once per window: each call adds another click
// listener.
void BalanceWindow::Init() {
    OkBtn->onClick.AddListener([this] { Close(); });
    if (auto* net = Quillon::WSNetDispatcher::Instance())
        serverListeners += net->Subscribe(Protocol::WSNetMsg::S2C_redeem_history,
                                          Quillon::MakeDelegate<&BalanceWindow::OnRedeemHistory>(this));
    language.Listen([this] { Refresh(); }); // the status texts
}

// recordList is not cleared here, so rows of an earlier reply stay until the new one arrives.
void BalanceWindow::Open() {
    Protocol::C2S_redeem_history().Send();
    OpenWindow(true);
}

void BalanceWindow::Close() {
    HideWindow(true);
}

void BalanceWindow::OnRedeemHistory(Protocol::BaseS2CJsonProto& msg) {
    // The cast relies on the subscription in Init, which ties this handler to the
    // S2C_redeem_history message.
    auto& history = static_cast<Protocol::S2C_redeem_history&>(msg);
    // Rows are built only for a window that shows them, and never more than it can hold: a
    // server's unasked or endless history must not fill the memory with rows.
    if (!history.err.empty() || !history.data || !IsOpen()) return;
    // Cleared before the test for records, so a reply without any empties the list and brings up
    // the empty label.
    recordList.clear();
    if (history.data->records) {
        const auto& records = *history.data->records;
        // With 70 records the first 50 are copied; with 3, all 3.
        recordList.assign(records.begin(), records.begin() + std::min(records.size(), MaxRows));
    }
    Refresh();
}

void BalanceWindow::Refresh() {
    // Hides pooled rows past the end of the list: with 5 rows and 3 records, rows 3 and 4 go dark
    // but stay for reuse.
    for (std::size_t i = recordList.size(); i < itemList.size(); ++i)
        itemList[i]->GameObject().SetActive(false);
    for (std::size_t i = 0; i < recordList.size(); ++i) {
        // The pool grows by one at a time, so i can reach its size but not pass it, and the index
        // below is valid.
        if (i == itemList.size()) itemList.push_back(&BalanceItem::Create(*ItemTrans));
        BalanceItem& item = *itemList[i];
        item.GameObject().SetActive(true);
        // Rows hang down from ItemTrans: row 0 at 0, row 2 at -208.
        item.GetTransform().SetLocalPosition({0, -RowPitch * static_cast<float>(i), 0});
        const auto& record = recordList[i];
        item.Refresh(Quillon::DateTimeMgr::TimestampToString(record.time),
                     "$" + fmt::format("{}", record.amount), record.status);
    }
    EmptyLabel->GameObject().SetActive(recordList.empty());
}

} // namespace ProjectApp
