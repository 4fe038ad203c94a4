#pragma once
// Counts user events and keeps user status values during play, sends them on two timers, and
// keeps what could not be sent in the device store until the next run.
#include "framework/dispatcher/Subscription.h"
#include "framework/module/BaseCtrl.h"
#include "framework/timer/TimerInfo.h"
#include "net/protocol/ReportProto.h"

#include <any>
#include <cstdint>
#include <map>
#include <string>

namespace ProjectApp {

class LoginModel;

class UserSessionCtrl : public Quillon::BaseCtrl {
public:
    static inline UserSessionCtrl* Instance = nullptr;
    static constexpr const char* StatusKey = "UserSessionCtrl_status";
    static constexpr const char* EventsKey = "UserSessionCtrl_events";

    void StatisticState(const std::string& msg, std::int32_t value);
    void StatisticEvent(const std::string& msg);

    // Each true when nothing was left to send or the send went out.
    bool SendStatus();
    bool SendEvents();

    float statusTime = 30;
    float eventsTime = 35;
    std::map<std::string, std::string> statusDict;
    std::map<std::string, std::int32_t> eventsDict;
    Quillon::TimerInfoPtr statusTimer;
    Quillon::TimerInfoPtr eventsTimer;
    // The outgoing messages are made once; their record lists are refilled in place, so the
    // records (and their text buffers) are reused from send to send.
    Protocol::C2S_user_status c2s_user_Status;
    Protocol::C2S_user_event c2S_user_Event;
    LoginModel* loginModel = nullptr;

protected:
    void OnInit() override;
    void OnDispose() override;
    void AddListener() override;
    void RemoveListener() override;
    void AddServerListener() override {}
    void RemoveServerListener() override {}

private:
    void OnGameStart(const std::any& param);
    void StopTimers();

    Quillon::Subscriptions listeners;
};

} // namespace ProjectApp
