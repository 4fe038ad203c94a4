/*
 * Takes a client message from text to answer. Parse turns the text into a typed message or an
 * error answer, RunsInline sorts out those that can be handled on the spot, and Dispatch runs
 * Route, which picks the login, money or account handler by name. Dispatch also turns a store
 * failure or a moved account into an answer. Throttle and HandleUnreadable limit a session by
 * counters kept in SessionState. A HandleResult carries the replies and a close code, 0 when the
 * connection stays open.
 */
#include "GameService.h"

#include "Replies.h"
#include "ServerLog.h"

#include "net/protocol/BalanceProto.h"
#include "net/protocol/ProtoEnvelope.h"
#include "net/protocol/ReportProto.h"
#include "net/protocol/SerializeUtil.h"

#include <algorithm>

namespace Server {

namespace P = ProjectApp::Protocol;

namespace {

// Unchecked cast: it holds only while the type asked for in Route belongs to the name that was
// compared.
template <class M> const M& As(const P::BaseC2SJsonProto& message) {
    return static_cast<const M&>(message);
}

HandleResult Unlogined() {
    P::S2C_unlogined reply;
    reply.err = "UNLOGINED";
    reply.data = P::Json::object();
    return {{Out(reply)}, 0};
}

HandleResult Except(const std::string& err, const std::string& detail) {
    P::S2C_except reply;
    reply.err = err;
    reply.data = P::Json{{"reason", detail}};
    return {{Out(reply)}, 0};
}

} // namespace

GameService::GameService(ServiceContext& context)
    : ctx_(context), login_(context), money_(context), account_(context) {}

// Both failures of Parse end here. If the limit were 3, the first three bad frames would get an
// answer and the fourth would close with 1002, the WebSocket protocol error code.
HandleResult GameService::HandleUnreadable(SessionState& session, const std::string& reason) {
    ++session.unreadableFrames;
    ServerLog::Refused("unreadable frame: session={} uid={} count={} reason={}", session.id, session.uid,
                       session.unreadableFrames, Clip(reason));
    if (session.unreadableFrames > MaxUnreadableFrames) return {{}, 1002};
    return Except("BAD MESSAGE", reason);
}

// A token bucket: each message costs 1, and the budget refills with time up to the burst. At a
// rate of 5 and a burst of 20, a full budget passes 20 messages at once, then one every 200 ms. An
// empty result means the message may go on.
std::optional<HandleResult> GameService::Throttle(SessionState& session) {
    const int64_t nowMs = ctx_.clock.NowMs();
    const double burst = ctx_.settings.messageBurst;
    if (!session.budgetStarted) {
        session.budgetStarted = true;
        session.budget = burst;
        session.budgetStampMs = nowMs;
    }
    // A clock set back would give a negative refill and take budget away, hence the floor of 0.
    // Fractions are kept, so 100 ms at a rate of 5 adds 0.5.
    const double refill = static_cast<double>(std::max<int64_t>(0, nowMs - session.budgetStampMs)) / 1000.0 *
                          ctx_.settings.messageRate;
    session.budget = std::min(burst, session.budget + refill);
    session.budgetStampMs = nowMs;
    if (session.budget >= 1) {
        session.budget -= 1;
        session.refusedInRow = 0;
        return std::nullopt;
    }
    ++ctx_.metrics.rateLimited;
    // Logged once per run of refusals, while the metric counts each one, so a flood does not fill
    // the log.
    if (++session.refusedInRow == 1)
        ServerLog::Refused("rate limited: session={} uid={} more than {} messages per second", session.id,
                           session.uid, ctx_.settings.messageRate);
    // A client that keeps sending through the refusals is not a game client.
    if (session.refusedInRow > ctx_.settings.messageBurst) return HandleResult{{}, 1008};
    return Except("RATE LIMITED", fmt::format("at most {} messages per second", ctx_.settings.messageRate));
}

void GameService::Housekeeping() {
    constexpr int64_t kPeriodMs = 3600 * 1000;
    const int64_t nowMs = ctx_.clock.NowMs();
    // The first call prunes at once whatever the clock says; after that, at most once an hour.
    if (pruned_ && nowMs - lastPruneMs_ < kPeriodMs) return;
    pruned_ = true;
    // Set before the attempt, so after a failure the next try waits an hour instead of coming with
    // the next call.
    lastPruneMs_ = nowMs;
    const int64_t now = nowMs / 1000;
    const int64_t days = ctx_.settings.eventRetentionDays;
    try {
        // Two cutoffs, one as a Unix time and one as a server day number: with 30 days kept,
        // 2592000 seconds back and 30 day numbers lower.
        ctx_.store.Transact([&](StoreTx& tx) { tx.PruneBefore(now - days * 86400, ctx_.Day(now) - days); });
    } catch (const std::exception& e) {
        ServerLog::Error("retention: {}", e.what());
    }
}

// The flag is cleared so that a second call does not release the account again.
void GameService::OnSessionClosed(SessionState& session) {
    if (session.loggedIn) ctx_.registry.ReleaseAccount(session.uid, session.id);
    session.loggedIn = false;
}

ParsedMessage GameService::Parse(SessionState& session, std::string_view text) {
    ParsedMessage parsed;
    try {
        parsed.message = P::ProtoEnvelope::ReadC2S(ctx_.protocols, text, parsed.name);
    } catch (const P::ProtoReadException& e) {
        parsed.answer = HandleUnreadable(session, parsed.name.empty() ? std::string(e.what())
                                                                      : parsed.name + ": " + e.what());
        return parsed;
    }
    if (!parsed.message) {
        parsed.answer = HandleUnreadable(session, "unknown message " + Clip(parsed.name, 64));
        return parsed;
    }
    // Counted after both checks, so names invented by a client do not become metric entries.
    ctx_.metrics.CountMessage(parsed.name);
    return parsed;
}

bool GameService::RunsInline(const SessionState& session, const std::string& name) const {
    // Tested first, because a session that is not logged in would otherwise make login inline on
    // the next line.
    if (name == P::WSNetMsg::C2S_reg_login) return false;
    if (!session.loggedIn || name == P::WSNetMsg::C2S_heartbeat) return true;
    return !Served(name);
}

// Must list the names Route has a branch for: one left out here would still be answered, but
// RunsInline would let its handler run inline.
bool GameService::Served(const std::string& name) {
    static const char* const served[] = {P::WSNetMsg::C2S_reg_login,        P::WSNetMsg::C2S_heartbeat,
                                         P::WSNetMsg::C2S_preferences,      P::WSNetMsg::C2S_info,
                                         P::WSNetMsg::C2S_update_spec_coin, P::WSNetMsg::C2S_redeem_spec_coin,
                                         P::WSNetMsg::C2S_redeem_history,   P::WSNetMsg::C2S_get_counter,
                                         P::WSNetMsg::C2S_add_counter,      P::WSNetMsg::C2S_user_event,
                                         P::WSNetMsg::C2S_user_status,      P::WSNetMsg::C2S_ad_event,
                                         P::WSNetMsg::C2S_adwords,          P::WSNetMsg::C2S_push,
                                         P::WSNetMsg::C2S_clear_push,       P::WSNetMsg::C2S_set_personal,
                                         P::WSNetMsg::C2S_invited};
    for (const char* s : served)
        if (name == s) return true;
    return false;
}

// Two kinds of exception become answers here; others pass on to the caller.
HandleResult GameService::Dispatch(SessionState& session, const P::BaseC2SJsonProto& message,
                                   const std::string& name) {
    try {
        return Route(session, message, name);
    } catch (const StoreUnavailable& e) {
        // Answered at once, so the client can try again later instead of waiting on a dead database.
        ServerLog::Error("store unavailable: session={} uid={} message={} error={}", session.id, session.uid,
                         name, e.what());
        return Except("SERVICE UNAVAILABLE", name);
    } catch (const SessionMoved&) {
        // The account logged in elsewhere and this process missed the notice: the session is
        // logged out here and closes as a replaced one does.
        ServerLog::Info("session id={} uid={} lost its account to a login elsewhere; {} refused", session.id,
                        session.uid, name);
        ctx_.registry.ReleaseAccount(session.uid, session.id);
        // Cleared so that OnSessionClosed does not release the account a second time.
        session.loggedIn = false;
        HandleResult refused = Unlogined();
        refused.closeCode = 1000;
        return refused;
    }
}

HandleResult GameService::Route(SessionState& session, const P::BaseC2SJsonProto& message,
                                const std::string& name) {
    if (name == P::WSNetMsg::C2S_reg_login) {
        // A repeated login gives up the old account first, so a login that fails does not leave
        // the session on it.
        if (session.loggedIn) ctx_.registry.ReleaseAccount(session.uid, session.id);
        session.loggedIn = false;
        return login_.Handle(session, As<P::C2S_reg_login>(message));
    }
    if (!session.loggedIn) {
        ServerLog::Info("message before login dropped: session={} message={}", session.id, name);
        return Unlogined();
    }
    if (name == P::WSNetMsg::C2S_heartbeat) return account_.Heartbeat(session);
    if (name == P::WSNetMsg::C2S_preferences)
        return account_.Preferences(session, As<P::C2S_preferences>(message));
    if (name == P::WSNetMsg::C2S_info) return account_.Info(session, As<P::C2S_info>(message));
    if (name == P::WSNetMsg::C2S_update_spec_coin)
        return money_.UpdateSpecCoin(session, As<P::C2S_update_spec_coin>(message));
    if (name == P::WSNetMsg::C2S_redeem_spec_coin)
        return money_.Redeem(session, As<P::C2S_redeem_spec_coin>(message));
    if (name == P::WSNetMsg::C2S_redeem_history)
        return money_.History(session, As<P::C2S_redeem_history>(message));
    if (name == P::WSNetMsg::C2S_get_counter)
        return account_.GetCounter(session, As<P::C2S_get_counter>(message));
    if (name == P::WSNetMsg::C2S_add_counter)
        return account_.AddCounter(session, As<P::C2S_add_counter>(message));
    if (name == P::WSNetMsg::C2S_user_event)
        return account_.UserEvent(session, As<P::C2S_user_event>(message));
    if (name == P::WSNetMsg::C2S_user_status)
        return account_.UserStatus(session, As<P::C2S_user_status>(message));
    if (name == P::WSNetMsg::C2S_ad_event || name == P::WSNetMsg::C2S_adwords) {
        // Both ad messages share one handler, which takes the `data` part as JSON text, so the
        // typed message is written back to JSON.
        P::Json tree;
        message.WriteJson(tree);
        return account_.AdReport(session, name, P::SerializeUtil::Serialize(tree["data"]));
    }
    if (name == P::WSNetMsg::C2S_push) return account_.Push(session, As<P::C2S_push>(message));
    if (name == P::WSNetMsg::C2S_clear_push)
        return account_.ClearPush(session, As<P::C2S_clear_push>(message));
    if (name == P::WSNetMsg::C2S_set_personal)
        return account_.SetPersonal(session, As<P::C2S_set_personal>(message));
    if (name == P::WSNetMsg::C2S_invited) return account_.Invited(session, As<P::C2S_invited>(message));

    // A registered message this server does not serve: its answer says so when it has one.
    std::string answer = "S2C_" + name.substr(4);
    // The 4 characters cut off above are the "C2S_" prefix, so "C2S_x" is answered by "S2C_x";
    // without such a type the client gets no reply.
    auto reply = ctx_.protocols.CreateS2C(answer);
    if (!reply) return {};
    reply->err = "UNSUPPORTED";
    return {{Out(std::move(reply))}, 0};
}

} // namespace Server
