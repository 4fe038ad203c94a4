/*
 * Reports whether the account's gift switch is on and counts contacts with the PayPal module. The
 * game start and a change of the switch lead to the same full report, which goes to the ad SDK
 * first, then to the session counters and the channel. The switch is read from the account
 * information at several points of a report rather than stored here. Contacts do not look at the
 * switch and go straight to the counters and the channel.
 */
#include "services/MmStatisticCtrl.h"

#include "appmsg/CtrlMsg.h"
#include "appmsg/ModelConst.h"
#include "channel/ChannelMgr.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "framework/Delegate.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/module/ModuleMgr.h"
#include "numbers/NumberText.h"
#include "platform/VelmoraSdk.h"
#include "services/InfoModel.h"
#include "services/UserSessionCtrl.h"

namespace ProjectApp {

void MmStatisticCtrl::OnInit() {
    instance = this;
    infoModel = Quillon::ModuleMgr::Instance().GetModel<InfoModel>(ModelConst::InfoModel);
}

void MmStatisticCtrl::AddListener() {
    auto& ctrl = Quillon::CtrlDispatcher::Instance();
    listeners +=
        ctrl.Subscribe(CtrlMsg::Game_Start, Quillon::MakeDelegate<&MmStatisticCtrl::OnSwitchReport>(this));
    listeners += ctrl.Subscribe(CtrlMsg::Module_GiftSwitchChange,
                                Quillon::MakeDelegate<&MmStatisticCtrl::OnSwitchReport>(this));
}

bool MmStatisticCtrl::giftsSwitch() {
    // A model that OnInit did not find is looked up again here, so an early start of this
    // controller does not fix the answer at false.
    if (!infoModel) infoModel = Quillon::ModuleMgr::Instance().GetModel<InfoModel>(ModelConst::InfoModel);
    return infoModel && infoModel->infoData.basic && infoModel->infoData.basic->gifts_switch;
}

void MmStatisticCtrl::OnSwitchReport(const std::any&) {
    StartStatistic();
}

void MmStatisticCtrl::StartStatistic() {
    VelmoraRedeemEvent();
    ServerRedeemEvent();
}

void MmStatisticCtrl::VelmoraRedeemEvent() {
    const bool on = giftsSwitch();
    Platform::VelmoraSdk& sdk = Platform::VelmoraSdk::Instance();
    // The duration goes out just while the switch is on; the state below goes out either way, so
    // an off switch is reported too.
    if (on)
        sdk.LogCustomEvent(MmStatisticConst::gifts_switch_open_duration,
                           {{"value", Quillon::NumberText::Default(SinceStart())}});
    sdk.LogCustomEvent(MmStatisticConst::gifts_switch, {{"value", on ? "True" : "False"}});
}

float MmStatisticCtrl::SinceStart() {
    // Without an engine runtime there is no clock to read, and the time counts as 0.
    return Engine::Runtime::Exists() ? Engine::Time::Get().realtimeSinceStartup : 0.0f;
}

void MmStatisticCtrl::ServerRedeemEvent() {
    PayPal_turn_on();
    if (giftsSwitch()) {
        ChannelMgr::Instance().SendStatisticEvent(MmStatisticConst::gifts_switch_on);
        // The cast drops the fraction: 12.9 seconds go out as 12 here, while the ad SDK gets the
        // float as text.
        ChannelMgr::Instance().SendStatisticEventWithTime(MmStatisticConst::gifts_switch_open_duration,
                                                          static_cast<int>(SinceStart()), true);
    }
}

void MmStatisticCtrl::PayPal_turn_on() {
    const bool on = giftsSwitch();
    // The session counters are optional; the channel is told with or without them.
    if (UserSessionCtrl::Instance)
        UserSessionCtrl::Instance->StatisticState(MmStatisticConst::PayPal_turn_on, on ? 1 : 0);
    ChannelMgr::Instance().SendStatisticEventWithParam(MmStatisticConst::PayPal_turn_on, on ? "1" : "0");
}

void MmStatisticCtrl::Contact(const char* name) {
    if (UserSessionCtrl::Instance) UserSessionCtrl::Instance->StatisticEvent(name);
    ChannelMgr::Instance().SendStatisticEvent(name);
}

void MmStatisticCtrl::Paypal_homepage() {
    Contact(MmStatisticConst::Paypal_homepage);
}
void MmStatisticCtrl::PayPal_impression() {
    Contact(MmStatisticConst::PayPal_impression);
}
void MmStatisticCtrl::PayPal_click() {
    Contact(MmStatisticConst::PayPal_click);
}
void MmStatisticCtrl::PayPal_reward_success() {
    Contact(MmStatisticConst::PayPal_reward_success);
}

} // namespace ProjectApp
