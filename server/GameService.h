#pragma once
// Reads every message of a session, enforces the login rule and hands each message to its
// handler. Protocol errors are answered with "S2C_except" and counted; more than 20 unreadable
// frames end the session.
#include "AccountService.h"
#include "LoginService.h"
#include "MoneyService.h"
#include "ServiceContext.h"
#include "SessionState.h"

#include <string_view>

namespace Server {

class GameService {
public:
    explicit GameService(ServiceContext& context);

    HandleResult HandleText(SessionState& session, std::string_view text);
    HandleResult HandleUnreadable(SessionState& session, const std::string& reason);
    void OnSessionClosed(SessionState& session);

    static constexpr int MaxUnreadableFrames = 20;

private:
    ServiceContext& ctx_;
    LoginService login_;
    MoneyService money_;
    AccountService account_;
};

} // namespace Server
