#pragma once
// Redeeming one amount: the three conditions, then today's count against the country's daily
// limit, then the PayPal address typed twice and the request.
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "config/localisation/Translator.h"
#include "config/redeemConditionVO.h"
#include "engine/render/Sprite.h"
#include "framework/dispatcher/Subscription.h"
#include "net/protocol/BaseS2CJsonProto.h"
#include "rewards/RewardWindow.h"

namespace Engine {
class Button;
class Image;
class InputField;
class Label;
class Transform;
} // namespace Engine

namespace ProjectApp {

class RedeemCondition;
class RedeemWindow : public RewardWindow {
public:
    // The player's 0-based level (the game controller's; tests put their own in).
    static int GameLevel();
    static inline std::function<int()> CurrentLevel = &GameLevel;

    static RedeemWindow& Create(Engine::Transform& parent);

    void Init();
    void Open(const redeemConditionVO& row);
    void Close();
    void OnCashOutClick();
    void OnHelpClick();
    void OnRedeemClick();
    // The app version the daily limit is checked against.
    static std::string AppVersion();
    std::string CounterName() const;
    std::int32_t DailyLimit() const;
    bool AllConditionsMet() const;

    Engine::Label* RewardLabel = nullptr;
    Engine::Button* BalanceBtn = nullptr;
    Engine::Button* HelpBtn = nullptr;
    Engine::Button* CloseBtn = nullptr;
    Engine::Button* CashOutBtn = nullptr;
    Engine::Button* RedeemBtn = nullptr;
    Engine::SceneObject* RedeemGo = nullptr;
    Engine::SceneObject* CashOutGo = nullptr;
    Engine::Transform* ConditionLayout = nullptr;
    Engine::InputField* FirstEmailInputField = nullptr;
    Engine::InputField* SecondEmailInputField = nullptr;
    Engine::Label* DesLabel = nullptr;
    Engine::SpritePtr NormalRedeemSprite;
    Engine::SpritePtr DisableRedeemSprite;
    std::optional<redeemConditionVO> curVo;
    Engine::Image* cashOutImg = nullptr;
    std::array<RedeemCondition*, 3> conditions{};
    std::int32_t todayRedeemTimes = 0;
    bool counterAsked = false; // today's count asked for, the answer not yet in
    // The row of the redemption request sent and not yet answered. An answer is taken only for
    // it: the server's success for a request never sent must not pay out or mark a row.
    std::optional<redeemConditionVO> pendingVo;

private:
    void RefreshConditions();
    void Retranslate();
    void OnGetCounter(Protocol::BaseS2CJsonProto& msg);
    void OnRedeemSpecCoin(Protocol::BaseS2CJsonProto& msg);
    void OnDisconnect(const std::any&);
    static Engine::InputField& EmailField(Engine::Transform& parent, const std::string& name, float y);

    Quillon::Subscriptions serverListeners;
    LanguageListener language;
    Quillon::Subscriptions listeners;
};

} // namespace ProjectApp
