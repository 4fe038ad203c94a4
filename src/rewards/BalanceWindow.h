#pragma once
// The player's past redemptions with their states, as the server reports them.
#include <vector>

#include "config/localisation/Translator.h"
#include "framework/dispatcher/Subscription.h"
#include "net/protocol/AccountRecords.h"
#include "net/protocol/BaseS2CJsonProto.h"
#include "rewards/RewardWindow.h"

namespace Engine {
class Button;
class Label;
class Transform;
} // namespace Engine

namespace ProjectApp {

class BalanceItem;

class BalanceWindow : public RewardWindow {
public:
    // Distance between row tops; rows are 90 high, which leaves a gap of 14.
    static constexpr float RowPitch = 104.0f;
    static BalanceWindow& Create(Engine::Transform& parent);

    void Init();
    void Open();
    void Close();

    Engine::Button* OkBtn = nullptr;
    Engine::Transform* ItemTrans = nullptr;
    Engine::Label* EmptyLabel = nullptr;
    // The newest rows the window shows (the server sends the newest first).
    static constexpr std::size_t MaxRows = 50;
    std::vector<Protocol::SpecCoinRecordData> recordList;
    // Row i shows recordList[i]; rows past the end of recordList are inactive.
    std::vector<BalanceItem*> itemList;

private:
    void OnRedeemHistory(Protocol::BaseS2CJsonProto& msg);
    void Refresh();

    Quillon::Subscriptions serverListeners;
    LanguageListener language;
};

} // namespace ProjectApp
