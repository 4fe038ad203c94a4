/*
 * Collects named status values and event counts in two maps and empties a map only after its send
 * reports success, so a failed send leaves the entries for a later attempt. Game start arms one
 * repeating timer per map, loads what an earlier run stored and, if login has succeeded, sends at
 * once. Disposal tries a last send and writes to the store whatever remains. Until login succeeds,
 * entries only pile up in the maps.
 */
#include "services/UserSessionCtrl.h"

#include "appmsg/CtrlMsg.h"
#include "appmsg/ModelConst.h"
#include "engine/Runtime.h"
#include "framework/Delegate.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/launch/AppGlobal.h"
#include "framework/log/LogUtil.h"
#include "framework/module/ModuleMgr.h"
#include "framework/timer/Timer.h"
#include "framework/timer/TimerUtil.h"
#include "net/WSNetMgr.h"
#include "services/LoginModel.h"

#include <nlohmann/json.hpp>

namespace ProjectApp {

namespace {

// Reads a stored map and deletes its key; a stored text that does not read is dropped with a
// log line rather than stopping the game start.
template <class Map> void TakeStored(const char* key, Map& into) {
    Engine::KeyValueStore& store = Engine::Runtime::Current().Store();
    if (!store.HasKey(key)) return;
    try {
        into = nlohmann::json::parse(store.GetString(key)).get<Map>();
    } catch (const std::exception& e) {
        Quillon::LogUtil::LogErrorFormat("[UserSessionCtrl]Stored {0} unreadable: {1}", key, e.what());
    }
    // Runs after a failed parse too, so unreadable text is not met again; from here the entries
    // exist only in memory until disposal stores them.
    store.DeleteKey(key);
}

template <class Map> void Store(const char* key, const Map& map) {
    if (map.empty()) return;
    Engine::Runtime::Current().Store().SetString(key, nlohmann::json(map).dump());
}

// Reuses the list's existing records before adding new ones.
template <class T> T& NextRecord(std::vector<T>& list, std::size_t& used) {
    // The reference holds only until the next call, since growing the list may move its records;
    // callers fill each record before asking for another.
    if (used == list.size()) list.emplace_back();
    return list[used++];
}

} // namespace

void UserSessionCtrl::OnInit() {
    Instance = this;
}

void UserSessionCtrl::OnDispose() {
    // The timer callbacks capture this, so they must stop before the object goes away.
    StopTimers();
    if (Engine::Runtime::Exists()) {
        // Before login the short circuit skips the send and stores directly; after a successful
        // send nothing needs storing.
        if (!Quillon::AppGlobal::IsLoginSucceed || !SendStatus()) Store(StatusKey, statusDict);
        if (!Quillon::AppGlobal::IsLoginSucceed || !SendEvents()) Store(EventsKey, eventsDict);
        Engine::Runtime::Current().Store().Save();
    }
    // A newer controller may have taken over Instance in its OnInit; that one stays.
    if (Instance == this) Instance = nullptr;
}

void UserSessionCtrl::AddListener() {
    listeners += Quillon::CtrlDispatcher::Instance().Subscribe(
        CtrlMsg::Game_Start, Quillon::MakeDelegate<&UserSessionCtrl::OnGameStart>(this));
}

void UserSessionCtrl::RemoveListener() {
    listeners.Clear();
}

void UserSessionCtrl::OnGameStart(const std::any&) {
    // A repeated game start would otherwise leave two sets of timers running.
    StopTimers();
    if (Quillon::Timer* timer = Quillon::TimerUtil::RealTimeTimer()) {
        statusTimer = timer->AddLoopTimer(statusTime, [this](Quillon::TimerInfo&) {
            if (Quillon::AppGlobal::IsLoginSucceed) SendStatus();
        });
        eventsTimer = timer->AddLoopTimer(eventsTime, [this](Quillon::TimerInfo&) {
            if (Quillon::AppGlobal::IsLoginSucceed) SendEvents();
        });
    }
    loginModel = Quillon::ModuleMgr::Instance().GetModel<LoginModel>(ModelConst::LoginModel);
    TakeStored(StatusKey, statusDict);
    TakeStored(EventsKey, eventsDict);
    if (Quillon::AppGlobal::IsLoginSucceed) {
        SendStatus();
        SendEvents();
    }
}

void UserSessionCtrl::StatisticState(const std::string& msg, std::int32_t value) {
    // The last value per name wins, while events add up.
    statusDict[msg] = std::to_string(value);
}

void UserSessionCtrl::StatisticEvent(const std::string& msg) {
    ++eventsDict[msg];
}

bool UserSessionCtrl::SendStatus() {
    if (statusDict.empty()) return true;
    auto& list = c2s_user_Status.data->status;
    if (!list) list.emplace();
    std::size_t used = 0;
    for (const auto& [name, value] : statusDict) {
        Protocol::UserStatus& record = NextRecord(*list, used);
        record.name = name;
        record.value = value;
    }
    // Drops leftovers of a longer earlier send: with five old records and two entries now, used is
    // 2 and three go.
    list->resize(used);
    const bool sent = Quillon::WSNetMgr::Instance().Send(c2s_user_Status);
    if (sent) statusDict.clear();
    return sent;
}

bool UserSessionCtrl::SendEvents() {
    if (eventsDict.empty()) return true;
    auto& list = c2S_user_Event.data->events;
    if (!list) list.emplace();
    std::size_t used = 0;
    for (const auto& [name, times] : eventsDict) {
        Protocol::UserEvent& record = NextRecord(*list, used);
        record.e = name;
        record.times = times;
    }
    list->resize(used);
    // The model is looked up at game start; without it the session time goes out as 0.
    c2S_user_Event.data->session_time = loginModel ? loginModel->launchAppTime : 0;
    const bool sent = Quillon::WSNetMgr::Instance().Send(c2S_user_Event);
    if (sent) eventsDict.clear();
    return sent;
}

void UserSessionCtrl::StopTimers() {
    if (statusTimer) statusTimer->Dispose();
    if (eventsTimer) eventsTimer->Dispose();
    statusTimer.reset();
    eventsTimer.reset();
}

} // namespace ProjectApp
