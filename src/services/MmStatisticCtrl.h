#pragma once
// Reports the account's gift switch and the player's contacts with the PayPal module to the
// channel's analytics, the ad SDK's custom-event log and the user-session counters.
#include "framework/dispatcher/Subscription.h"
#include "framework/module/BaseCtrl.h"

#include <any>

namespace ProjectApp {

class InfoModel;

struct MmStatisticConst {
    static constexpr const char* gifts_switch_on = "gifts_switch_on";
    static constexpr const char* gifts_switch = "gifts_switch";
    static constexpr const char* gifts_switch_open_duration = "gifts_switch_open_duration";
    static constexpr const char* PayPal_turn_on = "PayPal_turn_on";
    static constexpr const char* Paypal_homepage = "Paypal_homepage";
    static constexpr const char* PayPal_impression = "PayPal_impression";
    static constexpr const char* PayPal_click = "PayPal_click";
    static constexpr const char* PayPal_reward_success = "PayPal_reward_success";
};

class MmStatisticCtrl : public Quillon::BaseCtrl {
public:
    static inline MmStatisticCtrl* instance = nullptr;

    // The account's basic.gifts_switch; false while the account information is missing.
    bool giftsSwitch();
    void StartStatistic();
    void Paypal_homepage();
    void PayPal_impression();
    void PayPal_click();
    void PayPal_reward_success();

    InfoModel* infoModel = nullptr;

protected:
    void OnInit() override;
    void OnDispose() override {}
    // The two listeners stay for the controller's life (they end with it).
    void AddListener() override;
    void RemoveListener() override {}
    void AddServerListener() override {}
    void RemoveServerListener() override {}

private:
    void OnSwitchReport(const std::any& param);
    // To the ad SDK's custom-event log.
    void VelmoraRedeemEvent();
    void ServerRedeemEvent();
    // Seconds since the application started.
    static float SinceStart();
    void PayPal_turn_on();
    static void Contact(const char* name);

    Quillon::Subscriptions listeners;
};

} // namespace ProjectApp
