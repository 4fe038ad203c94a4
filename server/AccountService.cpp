/*
 * Serves the messages of a logged-in session that do not buy or redeem. A handler checks the
 * fields of the message first, then reads or writes the store through ctx_, and returns either a
 * reply frame or an empty result. Input that breaks a limit is logged as refused and not thrown,
 * while an account row that is missing where a handler needs it throws a runtime_error. Apart from
 * the context reference and the set of preference names built by the constructor, the service
 * holds no state, so what concerns one player travels in the session and the store.
 */
#include "AccountService.h"

#include "AccountView.h"
#include "Replies.h"
#include "ServerLog.h"

#include "net/protocol/SerializeUtil.h"

#include <set>

namespace Server {

namespace P = ProjectApp::Protocol;

namespace {
// Compared with size(), so this limit and the ones below count bytes, not characters; a text of
// exactly this length still passes.
constexpr size_t kMaxPersonalText = 256;
constexpr size_t kMaxCounterName = 64;
// Event and status names the game sends are short words; their values are short texts.
constexpr size_t kMaxReportName = 64;
constexpr size_t kMaxStatusValue = 256;
// A message may name each push type once; more than this many are not a game's.
constexpr size_t kMaxClearPushTypes = 32;
// Largest step of one message: 100 is added, 101 is refused.
constexpr int kMaxCounterAdd = 100;
// AddCounter drops names that start with this, but GetCounter still reads them, so a client can
// see such a counter without raising it.
constexpr const char* kServerCountedPrefix = "redeem_limit_";

// An empty result sends nothing back. It is used for accepted and refused messages alike, so the
// client cannot tell them apart and the reason stands only in the log.
HandleResult None() {
    return {};
}

// Stored, cleared and refused pushes all get this same answer; a refusal shows only in the log.
HandleResult PushOk() {
    P::S2C_push reply;
    reply.data = P::Json{{"ok", true}};
    return {{Out(reply)}, 0};
}
} // namespace

AccountService::AccountService(ServiceContext& context) : ctx_(context) {
    // The accepted names are those a default record writes, so a new preference is let through
    // once WriteJson writes it for an unset value. data_ver has to be among them, because it
    // passes the same check as the rest of the batch.
    P::Json defaults;
    P::Preferences{}.WriteJson(defaults);
    for (const auto& [key, value] : defaults.items())
        preferenceKeys_.insert(key);
}

// Takes nothing from the session: the answer is the server clock in seconds, the same clock that
// decides the day of counters and events.
HandleResult AccountService::Heartbeat(SessionState&) {
    P::S2C_heartbeat reply;
    reply.data.emplace().time = static_cast<int32_t>(ctx_.clock.NowSeconds());
    return {{Out(reply)}, 0};
}

// Checks the whole batch before anything is written, then tries one guarded merge. Only if that is
// turned down does a transaction look for the cause. No outcome is reported to the client.
HandleResult AccountService::Preferences(SessionState& session, const P::C2S_preferences& request) {
    if (!request.data) return None();
    const auto& batch = *request.data;
    auto reject = [&](const std::string& why) {
        ServerLog::Refused("preferences rejected: uid={} message=C2S_preferences reason={}", session.uid,
                           why);
        return None();
    };
    // The version must be a JSON integer: 3 passes, while 3.0 or "3" is refused, so the conversion
    // to int64_t below starts from a whole number.
    auto ver = batch.find("data_ver");
    if (ver == batch.end() || !ver->second.is_number_integer()) return reject("data_ver missing");
    // Each key must be a preference of its own type; one bad key rejects the batch.
    for (const auto& [key, value] : batch) {
        if (!preferenceKeys_.count(key)) return reject("unknown key " + Clip(key, 64));
        // Only the exception matters here. A record with this single key is read into the real
        // type and thrown away, which leaves the rules for each value in Preferences alone.
        try {
            // Read through the text form, as any received record is read.
            P::SerializeUtil::DeserializeObject<P::Preferences>(
                P::SerializeUtil::Serialize(P::Json{{key, value}}));
        } catch (const P::ProtoReadException& e) {
            return reject(std::string("bad value: ") + e.what());
        }
    }
    const int64_t dataVer = ver->second.get<int64_t>();
    const auto maxBytes = static_cast<size_t>(ctx_.settings.maxPreferencesBytes);
    // The usual batch is one guarded statement; a stale or too large one is told apart below.
    if (ctx_.store.MergePreferences(session.uid, P::SerializeUtil::Serialize(P::Json(batch)), dataVer,
                                    maxBytes))
        return None();
    bool stale = false, tooLarge = false;
    // Works from the row as it stands now. If it is neither stale nor too large by this time, the
    // merge is made here instead.
    ctx_.store.Transact([&](StoreTx& tx) {
        stale = false;
        auto account = tx.FindAccount(session.uid);
        if (!account) throw std::runtime_error("account vanished: " + session.uid);
        // An equal version is stale as well: with 5 stored, a batch of 5 is ignored and 6 is
        // taken, so a batch sent twice is applied once.
        if (dataVer <= account->dataVer) {
            stale = true;
            return;
        }
        // Keys that the batch leaves out keep their stored values; data_ver is part of the batch
        // and is replaced with the others.
        P::Json stored = P::SerializeUtil::Parse(account->preferencesJson);
        for (const auto& [key, value] : batch)
            stored[key] = value;
        std::string json = P::SerializeUtil::Serialize(stored);
        // The limit applies to the merged record, so even a small batch can be refused when the
        // stored one is nearly full.
        if (json.size() > maxBytes) {
            tooLarge = true;
            return;
        }
        tx.SetPreferences(session.uid, json, dataVer);
    });
    if (tooLarge) return reject("record above max_preferences_bytes");
    if (stale) {
        ++ctx_.metrics.stalePreferences;
        ServerLog::Info("preferences ignored: uid={} stale data_ver={}", session.uid, dataVer);
    }
    return None();
}

// A request without a field list gives an empty one, and the reply then has no sections. The
// account row and the sections are read in the same transaction.
HandleResult AccountService::Info(SessionState& session, const P::C2S_info& request) {
    std::vector<std::string> fields;
    if (request.data && request.data->fields) fields = *request.data->fields;
    P::S2C_info reply;
    reply.data = ctx_.store.Transact([&](StoreTx& tx) {
        auto account = tx.FindAccount(session.uid);
        if (!account) throw std::runtime_error("account vanished: " + session.uid);
        return AccountView::MakeInfo(ctx_, tx, *account, fields);
    });
    return {{Out(reply)}, 0};
}

// The period is part of the counter's key. Day 20000 gives "day:20000" and the next day
// "day:20001", so a daily counter starts afresh without a reset. Reading and adding must both go
// through here, or they would look at different counters.
std::string AccountService::CounterPeriod(const std::string& type) const {
    if (type == "daily") return "day:" + std::to_string(ctx_.Day(ctx_.clock.NowSeconds()));
    return "all";
}

// Counters are shared by all players: the lookup uses the name and period only, not the session's
// uid.
HandleResult AccountService::GetCounter(SessionState&, const P::C2S_get_counter& request) {
    std::string name = request.data ? request.data->name.value_or("") : "";
    std::string type = request.data ? request.data->type.value_or("") : "";
    P::S2C_get_counter reply;
    auto& data = reply.data.emplace();
    data.name = name;
    if (name.empty()) {
        reply.err = "BAD NAME";
        return {{Out(reply)}, 0};
    }
    std::string period = CounterPeriod(type);
    data.cnt =
        static_cast<int32_t>(ctx_.store.Transact([&](StoreTx& tx) { return tx.Counter(name, period); }));
    return {{Out(reply)}, 0};
}

HandleResult AccountService::AddCounter(SessionState& session, const P::C2S_add_counter& request) {
    if (!request.data) return None();
    std::string name = request.data->name.value_or("");
    int cnt = request.data->cnt;
    if (name.empty() || name.size() > kMaxCounterName || cnt < 1 || cnt > kMaxCounterAdd) {
        ServerLog::Refused("counter rejected: uid={} message=C2S_add_counter name={} cnt={}", session.uid,
                           Clip(name, 64), cnt);
        return None();
    }
    // The server counts redemptions itself, in the redemption's own transaction.
    if (name.starts_with(kServerCountedPrefix)) return None();
    std::string period = CounterPeriod(request.data->type.value_or(""));
    bool claimed = ctx_.store.Transact([&](StoreTx& tx) {
        // The name is claimed before the add and in the same transaction, so an account that has
        // used up its names changes no counter.
        if (!tx.ClaimCounterName(session.uid, name, ctx_.settings.maxCounterNames)) return false;
        tx.AddCounter(name, period, cnt);
        return true;
    });
    if (!claimed)
        ServerLog::Refused(
            "counter rejected: uid={} message=C2S_add_counter name={} reason=max_counter_names", session.uid,
            Clip(name, 64));
    return None();
}

// Bad events are skipped one by one and the good ones are still stored, unlike a preferences
// batch, which fails as a whole.
HandleResult AccountService::UserEvent(SessionState& session, const P::C2S_user_event& request) {
    if (!request.data || !request.data->events) return None();
    // Read once, so that a message handled around midnight has all its events on one day.
    const int64_t today = ctx_.Day(ctx_.clock.NowSeconds());
    const int maxNames = ctx_.settings.maxEventNames;
    int refused = 0;
    ctx_.store.Transact([&](StoreTx& tx) {
        // Reset inside the body, so that the count belongs to the latest run of it.
        refused = 0;
        for (const auto& e : *request.data->events) {
            if (!e.e || e.e->empty() || e.e->size() > kMaxReportName || e.times < 1) {
                ++refused;
                continue;
            }
            if (!tx.AddUserEvent(session.uid, today, *e.e, e.times, maxNames)) ++refused;
        }
    });
    if (refused)
        ServerLog::Refused("events rejected: uid={} message=C2S_user_event refused={} (bad, or above "
                           "max_event_names)",
                           session.uid, refused);
    return None();
}

HandleResult AccountService::UserStatus(SessionState& session, const P::C2S_user_status& request) {
    if (!request.data || !request.data->status) return None();
    const int64_t now = ctx_.clock.NowSeconds();
    const int maxNames = ctx_.settings.maxStatusNames;
    int refused = 0;
    ctx_.store.Transact([&](StoreTx& tx) {
        refused = 0;
        for (const auto& s : *request.data->status) {
            // A status without a value is stored as an empty text, not refused.
            const std::string value = s.value.value_or("");
            if (!s.name || s.name->empty() || s.name->size() > kMaxReportName ||
                value.size() > kMaxStatusValue) {
                ++refused;
                continue;
            }
            if (!tx.SetUserStatus(session.uid, *s.name, value, now, maxNames)) ++refused;
        }
    });
    if (refused)
        ServerLog::Refused("status rejected: uid={} message=C2S_user_status refused={} (bad, or above "
                           "max_status_names)",
                           session.uid, refused);
    return None();
}

HandleResult AccountService::AdReport(SessionState& session, const std::string& kind,
                                      const std::string& json) {
    const int64_t now = ctx_.clock.NowSeconds();
    if (json.size() > static_cast<size_t>(ctx_.settings.maxStoredJson)) {
        ServerLog::Refused("report rejected: uid={} message={} reason=above max_stored_json", session.uid,
                           kind);
        return None();
    }
    ctx_.store.Transact([&](StoreTx& tx) { tx.AddAdEvent(session.uid, kind, json, now); });
    return None();
}

HandleResult AccountService::Push(SessionState& session, const P::C2S_push& request) {
    if (request.data) {
        const int64_t now = ctx_.clock.NowSeconds();
        // The size is measured on the text written again from the parsed data, which is also the
        // text that is stored.
        std::string json = P::SerializeUtil::SerializeObject(*request.data);
        if (json.size() > static_cast<size_t>(ctx_.settings.maxStoredJson)) {
            ServerLog::Refused("push rejected: uid={} message=C2S_push reason=above max_stored_json",
                               session.uid);
            return PushOk();
        }
        ctx_.store.Transact([&](StoreTx& tx) {
            tx.AddPush(session.uid, request.data->type.value_or(""), json, now,
                       ctx_.settings.maxPushesPerAccount);
        });
    }
    return PushOk();
}

HandleResult AccountService::ClearPush(SessionState& session, const P::C2S_clear_push& request) {
    std::vector<std::string> types;
    if (request.data && request.data->types) {
        // Each type once, so that one message costs a bounded number of deletes.
        std::set<std::string> distinct(request.data->types->begin(), request.data->types->end());
        // Counted after duplicates are dropped: 40 entries naming 3 types pass, 33 different types
        // are refused and nothing is deleted.
        if (distinct.size() > kMaxClearPushTypes) {
            ServerLog::Refused("push clear rejected: uid={} message=C2S_clear_push types={}", session.uid,
                               distinct.size());
            return PushOk();
        }
        types.assign(distinct.begin(), distinct.end());
    }
    // A missing list and an empty list both reach the store as an empty one.
    ctx_.store.Transact([&](StoreTx& tx) { tx.ClearPushes(session.uid, types); });
    return PushOk();
}

HandleResult AccountService::SetPersonal(SessionState& session, const P::C2S_set_personal& request) {
    P::S2C_set_personal reply;
    reply.data = P::Json::object();
    if (!request.data) return {{Out(reply)}, 0};
    const auto& d = *request.data;
    // All lengths are checked before the transaction, so one long field leaves the whole record
    // unchanged. An empty text counts as sent and replaces the old value.
    for (const auto* field : {&d.nick, &d.icon, &d.sex, &d.mobile, &d.email, &d.firebase_token}) {
        if (*field && (*field)->size() > kMaxPersonalText) {
            ServerLog::Refused("personal rejected: uid={} message=C2S_set_personal reason=text too long",
                               session.uid);
            reply.err = "TOO LONG";
            return {{Out(reply)}, 0};
        }
    }
    ctx_.store.Transact([&](StoreTx& tx) {
        auto account = tx.FindAccount(session.uid);
        if (!account) throw std::runtime_error("account vanished: " + session.uid);
        auto personal = P::SerializeUtil::DeserializeObject<P::Personal>(account->personalJson);
        // Only the fields sent change.
        if (d.nick) personal.nick = d.nick;
        if (d.icon) personal.icon = d.icon;
        if (d.sex) personal.sex = d.sex;
        if (d.mobile) personal.mobile = d.mobile;
        if (d.email) personal.email = d.email;
        if (d.firebase_token) personal.firebase_token = d.firebase_token;
        tx.SetPersonal(session.uid, P::SerializeUtil::SerializeObject(personal));
    });
    return {{Out(reply)}, 0};
}

HandleResult AccountService::Invited(SessionState& session, const P::C2S_invited& request) {
    std::string code = request.data ? request.data->code.value_or("") : "";
    const int reward = ctx_.tables.InviteReward();
    const int64_t now = ctx_.clock.NowSeconds();
    // Start of the server's day in epoch seconds. For day 20000 and an offset of 3600 this is
    // 1728000000 - 3600 = 1727996400. Invites from then on count towards the inviter's daily
    // limit.
    const int64_t dayStart = ctx_.Day(now) * 86400 - ctx_.settings.timezoneOffsetSeconds;
    std::string err;
    int credit = 0;
    ctx_.store.Transact([&](StoreTx& tx) {
        err.clear();
        // Comes before the balance is read or moved, and in the same transaction as the payment.
        tx.RequireSession(session.uid, session.id);
        auto account = tx.FindAccount(session.uid);
        if (!account) throw std::runtime_error("account vanished: " + session.uid);
        // Set before the checks, so that a refusal also reports the current balance.
        credit = account->credit;
        // An empty code skips the lookup and ends as BAD CODE, as does the player's own code.
        auto inviter = code.empty() ? std::nullopt : tx.AccountByInviteCode(code);
        if (!account->invitedBy.empty())
            err = "ALREADY INVITED";
        else if (!inviter || *inviter == session.uid)
            err = "BAD CODE";
        // One inviter cannot be paid for an endless stream of fresh accounts.
        else if (tx.CountInvitesSince(*inviter, dayStart) >= ctx_.settings.inviteRewardsPerDay)
            err = "INVITE LIMIT";
        // Past this point inviter holds a value, since an unknown code has set err. The writes
        // below pay both sides in one transaction.
        if (!err.empty()) return;
        tx.SetInvitedBy(session.uid, *inviter, now);
        tx.AddInvite(*inviter, reward);
        credit = account->credit + reward;
        tx.SetCredit(session.uid, credit);
    });
    P::S2C_invited reply;
    reply.err = err;
    auto& data = reply.data.emplace();
    // Tells whether the account has an inviter, not whether this request worked: ALREADY INVITED
    // gives 1, BAD CODE and INVITE LIMIT give 0.
    data.invited = err.empty() || err == "ALREADY INVITED" ? 1 : 0;
    data.credit = credit;
    if (err.empty())
        ServerLog::Info("invite: uid={} message=C2S_invited credit={}", session.uid, credit);
    else
        ServerLog::Refused("invite rejected: uid={} message=C2S_invited reason={}", session.uid, err);
    return {{Out(reply)}, 0};
}

} // namespace Server
