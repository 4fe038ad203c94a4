#pragma once
// Reads every message of a session, enforces the login rule and hands each message to its
// handler. Protocol errors are answered with "S2C_except" and counted; more than 20 unreadable
// frames end the session.
#include "AccountService.h"
#include "LoginService.h"
#include "MoneyService.h"
#include "ServiceContext.h"
#include "SessionState.h"

#include "net/protocol/BaseC2SJsonProto.h"

#include <memory>
#include <optional>
#include <string_view>

namespace Server {

// A received text read as its message; `answer` is set instead when it cannot be read.
struct ParsedMessage {
    std::string name;
    std::unique_ptr<ProjectApp::Protocol::BaseC2SJsonProto> message;
    std::optional<HandleResult> answer;
};

class GameService {
public:
    explicit GameService(ServiceContext& context);

    ParsedMessage Parse(SessionState& session, std::string_view text);
    // Messages answered without the store (heartbeats, unlogined and unsupported answers) run on
    // the session's own strand; the rest are queued for the store's writer thread.
    bool RunsInline(const SessionState& session, const std::string& name) const;
    HandleResult Dispatch(SessionState& session, const ProjectApp::Protocol::BaseC2SJsonProto& message,
                          const std::string& name);
    HandleResult HandleUnreadable(SessionState& session, const std::string& reason);
    void OnSessionClosed(SessionState& session);
    // The per-session message rate limit, checked for every frame: the answer to a refused frame
    // ("RATE LIMITED", or a close when the session goes on regardless), nothing when it may go on.
    std::optional<HandleResult> Throttle(SessionState& session);
    // Retention of reports, run by the writer thread between groups: at most once an hour of
    // server time, it drops rows older than event_retention_days.
    void Housekeeping();

    static constexpr int MaxUnreadableFrames = 20;

private:
    HandleResult Route(SessionState& session, const ProjectApp::Protocol::BaseC2SJsonProto& message,
                       const std::string& name);
    static bool Served(const std::string& name);

    ServiceContext& ctx_;
    LoginService login_;
    MoneyService money_;
    AccountService account_;
    int64_t lastPruneMs_ = 0;
    bool pruned_ = false;
};

} // namespace Server
