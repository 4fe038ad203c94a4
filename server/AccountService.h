#pragma once
// Everything after login that is not money: heartbeat, preferences, account info, global
// counters, user events and status, ad reports, pushes, personal data and invitations.
#include "ServiceContext.h"
#include "SessionState.h"

#include "net/protocol/AccountProto.h"
#include "net/protocol/LoginProto.h"
#include "net/protocol/PreferencesProto.h"
#include "net/protocol/ReportProto.h"

#include <set>
#include <string>

namespace Server {

class AccountService {
public:
    explicit AccountService(ServiceContext& context);

    HandleResult Heartbeat(SessionState& session);
    HandleResult Preferences(SessionState& session, const ProjectApp::Protocol::C2S_preferences& request);
    HandleResult Info(SessionState& session, const ProjectApp::Protocol::C2S_info& request);
    HandleResult GetCounter(SessionState& session, const ProjectApp::Protocol::C2S_get_counter& request);
    HandleResult AddCounter(SessionState& session, const ProjectApp::Protocol::C2S_add_counter& request);
    HandleResult UserEvent(SessionState& session, const ProjectApp::Protocol::C2S_user_event& request);
    HandleResult UserStatus(SessionState& session, const ProjectApp::Protocol::C2S_user_status& request);
    HandleResult AdReport(SessionState& session, const std::string& kind, const std::string& json);
    HandleResult Push(SessionState& session, const ProjectApp::Protocol::C2S_push& request);
    HandleResult ClearPush(SessionState& session, const ProjectApp::Protocol::C2S_clear_push& request);
    HandleResult SetPersonal(SessionState& session, const ProjectApp::Protocol::C2S_set_personal& request);
    HandleResult Invited(SessionState& session, const ProjectApp::Protocol::C2S_invited& request);

    // Counter period of a counter type: the server day for "daily", one period for all time otherwise.
    std::string CounterPeriod(const std::string& type) const;

private:
    ServiceContext& ctx_;
    std::set<std::string> preferenceKeys_;
};

} // namespace Server
