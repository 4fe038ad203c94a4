/*
 * Implements the store on PostgreSQL. Run lends a pooled connection, opens a serializable
 * transaction, passes the work a PgTx and repeats it after a conflict or a connection lost before
 * COMMIT. PgTx turns each store operation into prepared statements, and the Read helpers turn rows
 * into structs by column position. MergePreferences skips the transaction for the common case. A
 * separate listener thread hears of logins claimed through other processes, and checks the session
 * rows each time it connects, so that notices sent while it was away are made good.
 */
#include "PgStore.h"

#include "Migrations.h"
#include "ServerLog.h"

#include <charconv>
#include <chrono>
#include <fmt/format.h>
#include <random>
#include <type_traits>
#include <unistd.h>

namespace Server {

namespace {

// Conflicts and lost connections share one attempt counter in Run. A connection lost on the fifth
// try or later therefore gives up at once, even if the earlier tries were conflicts.
constexpr int kAttempts = 40;
constexpr int kMaxPauseMicros = 50'000; // with 40 tries, at most about 2 s of pauses
constexpr int kLostAttempts = 5;        // pauses of 50, 100, 200 and 400 ms between them
constexpr const char* kLoginChannel = "pinvale_login";
// Held while migrating, so that processes starting together migrate one after another.
constexpr int64_t kMigrationLock = 0x70696e76616c65;

PgParam Param(const std::string& v) {
    return v;
}
PgParam Param(const char* v) {
    return std::string(v);
}
// Integers travel as decimal text and the server converts them to the type it infers for the
// parameter, so an int and an int64_t need no different handling here.
template <typename T>
requires std::is_integral_v<T> PgParam Param(T v) {
    return std::to_string(v);
}
// An empty optional becomes an empty PgParam, which Query sends as SQL NULL; a set one goes
// through the overload for its own type.
template <typename T> PgParam Param(const std::optional<T>& v) {
    return v ? Param(*v) : PgParam();
}
// The position of an argument is its number in the statement: the first is $1, the second $2.
// Reordering the arguments without the SQL binds values to the wrong columns.
template <typename... Args> std::vector<PgParam> Params(const Args&... args) {
    return {Param(args)...};
}

// ReadAccount reads these columns by position, so the list and the reader must change together.
// The left joins keep an account that has no preferences row or no inviter. As a macro the text
// joins with the following WHERE into one string literal, which Query needs because it finds its
// prepared statement by address.
#define ACCOUNT_SELECT                                                                                       \
    "SELECT a.uid, a.invite_code, a.country, a.reg_time, a.login_cnt, a.login_days, a.last_login_day, "      \
    "a.ver_name, a.spec_coin_cents, a.credit, a.invite_count, a.invite_credit, a.gifts_switch, a.personal, " \
    "p.json, p.data_ver, i.inviter_uid, a.frozen FROM accounts a LEFT JOIN preferences p ON p.uid = a.uid "  \
    "LEFT JOIN invites i ON i.invitee_uid = a.uid "
// The column order is the one ReadRedemption expects, with id at 0 and reason at 9.
#define REDEMPTION_SELECT                                                                                    \
    "SELECT id, uid, row_id, time, status, coins_cents, country, currency, email, reason FROM redemptions "
// The column order is the one ReadRecord expects; source lands in the field named from.
#define RECORD_SELECT                                                                                        \
    "SELECT id, time_ms, source, kind, change_cents, amount_cents, day FROM spec_coin_records "

Account ReadAccount(const PgResult& q, int row) {
    Account a;
    a.uid = q.Text(row, 0);
    a.inviteCode = q.Text(row, 1);
    a.country = q.Text(row, 2);
    a.regTime = q.Int(row, 3);
    a.loginCnt = static_cast<int>(q.Int(row, 4));
    a.loginDays = static_cast<int>(q.Int(row, 5));
    a.lastLoginDay = q.Int(row, 6);
    a.verName = q.Text(row, 7);
    a.specCoinCents = q.Int(row, 8);
    a.credit = static_cast<int>(q.Int(row, 9));
    a.inviteCount = static_cast<int>(q.Int(row, 10));
    a.inviteCredit = static_cast<int>(q.Int(row, 11));
    // The switch has three states: NULL leaves the optional empty, 0 is off and any other number
    // is on.
    if (!q.IsNull(row, 12)) a.giftsSwitch = q.Int(row, 12) != 0;
    a.personalJson = q.Text(row, 13);
    // An account without a preferences row reads as an empty JSON object. Its data_ver is NULL
    // too, which Int turns into 0, and a missing inviter becomes an empty string.
    a.preferencesJson = q.IsNull(row, 14) ? "{}" : q.Text(row, 14);
    a.dataVer = q.Int(row, 15);
    a.invitedBy = q.Text(row, 16);
    a.frozen = q.Int(row, 17) != 0;
    return a;
}

Redemption ReadRedemption(const PgResult& q, int row) {
    Redemption r;
    r.id = q.Int(row, 0);
    r.uid = q.Text(row, 1);
    r.rowId = static_cast<int>(q.Int(row, 2));
    r.time = q.Int(row, 3);
    r.status = static_cast<int>(q.Int(row, 4));
    r.coinsCents = q.Int(row, 5);
    r.country = q.Text(row, 6);
    r.currency = q.Text(row, 7);
    r.email = q.Text(row, 8);
    r.reason = q.Text(row, 9);
    return r;
}

SpecCoinRecord ReadRecord(const PgResult& q, int row) {
    SpecCoinRecord r;
    r.id = q.Int(row, 0);
    r.timeMs = q.Int(row, 1);
    r.from = q.Text(row, 2);
    r.kind = q.Text(row, 3);
    r.changeCents = q.Int(row, 4);
    r.amountCents = q.Int(row, 5);
    r.day = q.Int(row, 6);
    return r;
}

// Builds a vector in the order of the rows, calling read(result, row) for each. No rows give an
// empty vector.
template <typename T, typename Read> std::vector<T> ReadAll(const PgResult& q, Read read) {
    std::vector<T> out;
    out.reserve(static_cast<size_t>(q.Rows()));
    for (int i = 0; i < q.Rows(); ++i)
        out.push_back(read(q, i));
    return out;
}

// The operations of one transaction on one borrowed connection. It neither begins nor commits: Run
// does both around it, and an exception from any method makes Run roll everything back. Methods
// that read, decide and then write depend on the serializable isolation set there; two
// transactions that would break each other's reads end in a conflict, and one of them runs again.
class PgTx final : public StoreTx {
public:
    PgTx(PgConnection& conn, const std::string& token) : c_(conn), token_(token) {}

    std::optional<std::string> DeviceAccount(const std::string& aid, const std::string& umid) override {
        auto q = c_.Query("SELECT uid FROM devices WHERE aid = $1 AND umid = $2", Params(aid, umid));
        if (q.Rows() == 0) return std::nullopt;
        return q.Text(0, 0);
    }
    void BindDevice(const std::string& aid, const std::string& umid, const std::string& uid,
                    int64_t now) override {
        // A device that is already bound moves to the new account, and its bound time is renewed.
        c_.Query("INSERT INTO devices (aid, umid, uid, bound_time) VALUES ($1, $2, $3, $4) "
                 "ON CONFLICT (aid, umid) DO UPDATE SET uid = excluded.uid, bound_time = excluded.bound_time",
                 Params(aid, umid, uid, now));
    }
    std::optional<Account> FindAccount(const std::string& uid) override {
        auto q = c_.Query(ACCOUNT_SELECT "WHERE a.uid = $1", Params(uid));
        if (q.Rows() == 0) return std::nullopt;
        return ReadAccount(q, 0);
    }
    std::optional<std::string> AccountByInviteCode(const std::string& code) override {
        auto q = c_.Query("SELECT uid FROM accounts WHERE invite_code = $1", Params(code));
        if (q.Rows() == 0) return std::nullopt;
        return q.Text(0, 0);
    }
    bool UidExists(const std::string& uid) override {
        return c_.Query("SELECT 1 FROM accounts WHERE uid = $1", Params(uid)).Rows() > 0;
    }
    void CreateAccount(const Account& a) override {
        std::optional<int> sw;
        // An unset switch stays an empty optional and is stored as NULL, not as 0, so ReadAccount
        // gives back the same three states.
        if (a.giftsSwitch) sw = *a.giftsSwitch ? 1 : 0;
        // The account and its preferences row in one round trip.
        c_.Query(
            "WITH account AS (INSERT INTO accounts (uid, invite_code, country, reg_time, login_cnt, "
            "login_days, last_login_day, ver_name, spec_coin_cents, credit, invite_count, invite_credit, "
            "gifts_switch, personal) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14) "
            "RETURNING uid) "
            "INSERT INTO preferences (uid, json, data_ver) SELECT uid, $15::text, $16::bigint FROM account",
            Params(a.uid, a.inviteCode, a.country, a.regTime, a.loginCnt, a.loginDays, a.lastLoginDay,
                   a.verName, a.specCoinCents, a.credit, a.inviteCount, a.inviteCredit, sw, a.personalJson,
                   a.preferencesJson, a.dataVer));
    }
    void UpdateLogin(const Account& a) override {
        c_.Query("UPDATE accounts SET login_cnt = $1, login_days = $2, last_login_day = $3, country = $4, "
                 "ver_name = $5 WHERE uid = $6",
                 Params(a.loginCnt, a.loginDays, a.lastLoginDay, a.country, a.verName, a.uid));
    }
    void SetPreferences(const std::string& uid, const std::string& json, int64_t dataVer) override {
        c_.Query("INSERT INTO preferences (uid, json, data_ver) VALUES ($1, $2, $3) "
                 "ON CONFLICT (uid) DO UPDATE SET json = excluded.json, data_ver = excluded.data_ver",
                 Params(uid, json, dataVer));
    }
    void SetPersonal(const std::string& uid, const std::string& json) override {
        c_.Query("UPDATE accounts SET personal = $1 WHERE uid = $2", Params(json, uid));
    }
    void SetGiftsSwitch(const std::string& uid, std::optional<bool> on) override {
        std::optional<int> v;
        // Passing no value writes NULL and so returns the account to the unset state.
        if (on) v = *on ? 1 : 0;
        c_.Query("UPDATE accounts SET gifts_switch = $1 WHERE uid = $2", Params(v, uid));
    }
    void SetCredit(const std::string& uid, int credit) override {
        c_.Query("UPDATE accounts SET credit = $1 WHERE uid = $2", Params(credit, uid));
    }
    void SetInvitedBy(const std::string& uid, const std::string& inviter, int64_t now) override {
        c_.Query("INSERT INTO invites (invitee_uid, inviter_uid, time) VALUES ($1, $2, $3)",
                 Params(uid, inviter, now));
    }
    void AddInvite(const std::string& inviterUid, int creditGained) override {
        // The sums are made in the database from the current row, not from an Account read
        // earlier. With credit 5 and a gain of 10, credit becomes 15, invite_credit grows by 10
        // and invite_count by 1.
        c_.Query("UPDATE accounts SET invite_count = invite_count + 1, invite_credit = invite_credit + $1, "
                 "credit = credit + $1 WHERE uid = $2",
                 Params(creditGained, inviterUid));
    }
    int CountInvitesSince(const std::string& inviterUid, int64_t since) override {
        // The bound is inclusive: an invite made exactly at `since` counts.
        return static_cast<int>(c_.Query("SELECT COUNT(*) FROM invites WHERE inviter_uid = $1 AND time >= $2",
                                         Params(inviterUid, since))
                                    .Int(0, 0));
    }
    bool ClaimCounterName(const std::string& uid, const std::string& name, int maxNames) override {
        // A name the account already has is accepted before the limit is looked at, so reaching
        // the limit does not shut out names in use. With maxNames 3 and three names stored, a
        // known one gives true and a fourth gives false.
        if (c_.Query("SELECT 1 FROM counter_names WHERE uid = $1 AND name = $2", Params(uid, name)).Rows() >
            0)
            return true;
        if (c_.Query("SELECT COUNT(*) FROM counter_names WHERE uid = $1", Params(uid)).Int(0, 0) >= maxNames)
            return false;
        // Count and insert are separate statements. Serializable isolation keeps two transactions
        // from both seeing the last free place and both taking it.
        c_.Query("INSERT INTO counter_names (uid, name) VALUES ($1, $2)", Params(uid, name));
        return true;
    }

    int64_t ChangeSpecCoin(const std::string& uid, const SpecCoinRecord& r) override {
        // The check for a negative balance is part of the UPDATE, so no other change can come
        // between test and write. From 500 cents a change of -200 returns 300, while -700 matches
        // no row.
        auto q = c_.Query("UPDATE accounts SET spec_coin_cents = spec_coin_cents + $1 WHERE uid = $2 "
                          "AND spec_coin_cents + $1 >= 0 RETURNING spec_coin_cents",
                          Params(r.changeCents, uid));
        // No row means an unknown account or a balance that would fall below zero. This is not a
        // PgError, so Run rolls back and passes it to the caller without another try.
        if (q.Rows() == 0) throw std::runtime_error("balance change refused: " + uid);
        const int64_t balance = q.Int(0, 0);
        // The history row stores the balance after the change, as the database returned it; the
        // amountCents of the record passed in is not used.
        c_.Query(
            "INSERT INTO spec_coin_records (uid, time_ms, source, kind, change_cents, amount_cents, day) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7)",
            Params(uid, r.timeMs, r.from, r.kind, r.changeCents, balance, r.day));
        return balance;
    }
    std::vector<SpecCoinRecord> LatestSpecCoinRecords(const std::string& uid, int limit) override {
        // Newest first by id, so records with the same time_ms still have a fixed order.
        auto q = c_.Query(RECORD_SELECT "WHERE uid = $1 ORDER BY id DESC LIMIT $2", Params(uid, limit));
        return ReadAll<SpecCoinRecord>(q, ReadRecord);
    }
    int CountSpecCoinRecords(const std::string& uid, const std::string& kind, int64_t day) override {
        auto q = c_.Query("SELECT COUNT(*) FROM spec_coin_records WHERE uid = $1 AND kind = $2 AND day = $3",
                          Params(uid, kind, day));
        return static_cast<int>(q.Int(0, 0));
    }
    std::optional<SpecCoinRecord> LastSpecCoinRecord(const std::string& uid,
                                                     const std::string& kind) override {
        auto q = c_.Query(RECORD_SELECT "WHERE uid = $1 AND kind = $2 ORDER BY id DESC LIMIT 1",
                          Params(uid, kind));
        if (q.Rows() == 0) return std::nullopt;
        return ReadRecord(q, 0);
    }

    int64_t AddRedemption(const Redemption& r) override {
        // The database assigns the id, which is returned; the id and reason in `r` are not
        // written. SetRedemptionReason fills in the reason.
        auto q =
            c_.Query("INSERT INTO redemptions (uid, row_id, time, status, coins_cents, country, currency, "
                     "email) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING id",
                     Params(r.uid, r.rowId, r.time, r.status, r.coinsCents, r.country, r.currency, r.email));
        return q.Int(0, 0);
    }
    bool HasRedeemedRow(const std::string& uid, int rowId) override {
        return c_.Query("SELECT 1 FROM redemptions WHERE uid = $1 AND row_id = $2 LIMIT 1",
                        Params(uid, rowId))
                   .Rows() > 0;
    }
    std::vector<Redemption> Redemptions(const std::string& uid) override {
        auto q = c_.Query(REDEMPTION_SELECT "WHERE uid = $1 ORDER BY time DESC, id DESC", Params(uid));
        return ReadAll<Redemption>(q, ReadRedemption);
    }
    std::vector<Redemption> AllRedemptions(std::optional<int> status) override {
        // No status is sent as NULL, which makes the first condition true for every row and lists
        // them all. The cast gives the parameter a type, since IS NULL alone says nothing about
        // it.
        auto q =
            c_.Query(REDEMPTION_SELECT "WHERE $1::bigint IS NULL OR status = $1 ORDER BY id", Params(status));
        return ReadAll<Redemption>(q, ReadRedemption);
    }
    std::optional<Redemption> FindRedemption(int64_t id) override {
        auto q = c_.Query(REDEMPTION_SELECT "WHERE id = $1", Params(id));
        if (q.Rows() == 0) return std::nullopt;
        return ReadRedemption(q, 0);
    }
    void SetRedemptionStatus(int64_t id, int status) override {
        c_.Query("UPDATE redemptions SET status = $1 WHERE id = $2", Params(status, id));
    }

    int64_t Counter(const std::string& name, const std::string& period) override {
        auto q = c_.Query("SELECT count FROM counters WHERE name = $1 AND period = $2", Params(name, period));
        // A counter that was never added to has no row and reads as 0.
        return q.Rows() > 0 ? q.Int(0, 0) : 0;
    }
    void AddCounter(const std::string& name, const std::string& period, int64_t count) override {
        // Adds to the stored count instead of replacing it: 7 stored and 3 given leaves 10. The
        // first call for a name and period creates the row.
        c_.Query("INSERT INTO counters (name, period, count) VALUES ($1, $2, $3) "
                 "ON CONFLICT (name, period) DO UPDATE SET count = counters.count + excluded.count",
                 Params(name, period, count));
    }

    bool AddUserEvent(const std::string& uid, int64_t day, const std::string& name, int times,
                      int maxNames) override {
        // An event name already counted that day is raised in one statement and skips the limit.
        // RETURNING yields a row only if the UPDATE found one, which tells the two cases apart.
        if (c_.Query("UPDATE user_events SET times = times + $4 WHERE uid = $1 AND day = $2 AND name = $3 "
                     "RETURNING 1",
                     Params(uid, day, name, times))
                .Rows() > 0)
            return true;
        // The limit is on different names per account and day, not on how often they occur. With
        // maxNames 50 and 50 names stored, a new name is refused and nothing is written.
        if (c_.Query("SELECT COUNT(*) FROM user_events WHERE uid = $1 AND day = $2", Params(uid, day))
                .Int(0, 0) >= maxNames)
            return false;
        c_.Query("INSERT INTO user_events (uid, day, name, times) VALUES ($1, $2, $3, $4) "
                 "ON CONFLICT (uid, day, name) DO UPDATE SET times = user_events.times + excluded.times",
                 Params(uid, day, name, times));
        return true;
    }
    std::vector<UserEventCount> UserEvents(const std::string& uid, int64_t day) override {
        auto q = c_.Query("SELECT name, times FROM user_events WHERE uid = $1 AND day = $2 ORDER BY name",
                          Params(uid, day));
        return ReadAll<UserEventCount>(q, [](const PgResult& r, int i) {
            return UserEventCount{r.Text(i, 0), static_cast<int>(r.Int(i, 1))};
        });
    }
    bool SetUserStatus(const std::string& uid, const std::string& name, const std::string& value, int64_t now,
                       int maxNames) override {
        // Works like AddUserEvent, but replaces the value and its time. A known name can be
        // changed even when the account is at its limit, which here covers all its names and not
        // those of one day.
        if (c_.Query("UPDATE user_status SET value = $3, time = $4 WHERE uid = $1 AND name = $2 RETURNING 1",
                     Params(uid, name, value, now))
                .Rows() > 0)
            return true;
        if (c_.Query("SELECT COUNT(*) FROM user_status WHERE uid = $1", Params(uid)).Int(0, 0) >= maxNames)
            return false;
        c_.Query("INSERT INTO user_status (uid, name, value, time) VALUES ($1, $2, $3, $4) "
                 "ON CONFLICT (uid, name) DO UPDATE SET value = excluded.value, time = excluded.time",
                 Params(uid, name, value, now));
        return true;
    }
    std::optional<std::string> UserStatus(const std::string& uid, const std::string& name) override {
        auto q = c_.Query("SELECT value FROM user_status WHERE uid = $1 AND name = $2", Params(uid, name));
        if (q.Rows() == 0) return std::nullopt;
        return q.Text(0, 0);
    }
    void AddAdEvent(const std::string& uid, const std::string& kind, const std::string& json,
                    int64_t now) override {
        c_.Query("INSERT INTO ad_events (uid, kind, json, time) VALUES ($1, $2, $3, $4)",
                 Params(uid, kind, json, now));
    }
    int CountAdEvents(const std::string& uid) override {
        return static_cast<int>(
            c_.Query("SELECT COUNT(*) FROM ad_events WHERE uid = $1", Params(uid)).Int(0, 0));
    }
    void AddPush(const std::string& uid, const std::string& type, const std::string& json, int64_t now,
                 int keep) override {
        c_.Query("INSERT INTO pushes (uid, type, json, time) VALUES ($1, $2, $3, $4)",
                 Params(uid, type, json, now));
        // Trims after the insert, so the new push is among those kept. With `keep` 3 and ids 4 to
        // 7 present, 5, 6 and 7 stay and 4 goes.
        c_.Query("DELETE FROM pushes WHERE uid = $1 AND id NOT IN "
                 "(SELECT id FROM pushes WHERE uid = $1 ORDER BY id DESC LIMIT $2)",
                 Params(uid, keep));
    }
    void ClearPushes(const std::string& uid, const std::vector<std::string>& types) override {
        // An empty list means every type, not none; a caller that filters types down to nothing
        // would clear them all.
        if (types.empty()) {
            c_.Query("DELETE FROM pushes WHERE uid = $1", Params(uid));
            return;
        }
        for (const auto& type : types)
            c_.Query("DELETE FROM pushes WHERE uid = $1 AND type = $2", Params(uid, type));
    }
    int CountPushes(const std::string& uid) override {
        return static_cast<int>(
            c_.Query("SELECT COUNT(*) FROM pushes WHERE uid = $1", Params(uid)).Int(0, 0));
    }

    void SetRedemptionReason(int64_t id, const std::string& reason) override {
        c_.Query("UPDATE redemptions SET reason = $1 WHERE id = $2", Params(reason, id));
    }
    std::vector<std::string> SearchAccounts(const std::string& text, int limit) override {
        // The text must match exactly in each column. UNION drops duplicates, so an account found
        // by its device and by its e-mail is listed once, and the limit applies to the merged
        // list.
        auto q = c_.Query("SELECT uid FROM accounts WHERE uid = $1 OR invite_code = $1 "
                          "UNION SELECT uid FROM devices WHERE aid = $1 OR umid = $1 "
                          "UNION SELECT uid FROM redemptions WHERE email = $1 ORDER BY 1 LIMIT $2",
                          Params(text, limit));
        return ReadAll<std::string>(q, [](const PgResult& r, int i) { return r.Text(i, 0); });
    }
    std::vector<Device> Devices(const std::string& uid) override {
        auto q = c_.Query("SELECT aid, umid, bound_time FROM devices WHERE uid = $1 ORDER BY bound_time",
                          Params(uid));
        return ReadAll<Device>(q, [](const PgResult& r, int i) {
            return Device{r.Text(i, 0), r.Text(i, 1), r.Int(i, 2)};
        });
    }
    void SetFrozen(const std::string& uid, bool frozen) override {
        c_.Query("UPDATE accounts SET frozen = $1 WHERE uid = $2", Params(frozen ? 1 : 0, uid));
    }
    std::optional<Operator> FindOperator(const std::string& name) override {
        auto q = c_.Query("SELECT name, password_hash, created, failures, next_try_ms FROM operators "
                          "WHERE name = $1",
                          Params(name));
        if (q.Rows() == 0) return std::nullopt;
        return Operator{q.Text(0, 0), q.Text(0, 1), q.Int(0, 2), static_cast<int>(q.Int(0, 3)), q.Int(0, 4)};
    }
    void PutOperator(const Operator& op) override {
        // For an existing name this sets the new password hash and clears the lockout, whatever
        // failures `op` carries. The original creation time stays.
        c_.Query("INSERT INTO operators (name, password_hash, created, failures, next_try_ms) "
                 "VALUES ($1, $2, $3, 0, 0) ON CONFLICT (name) DO UPDATE SET "
                 "password_hash = excluded.password_hash, failures = 0, next_try_ms = 0",
                 Params(op.name, op.passwordHash, op.created));
    }
    void SetOperatorLockout(const std::string& name, int failures, int64_t nextTryMs) override {
        c_.Query("UPDATE operators SET failures = $1, next_try_ms = $2 WHERE name = $3",
                 Params(failures, nextTryMs, name));
    }
    void AddAudit(const AuditEntry& e) override {
        c_.Query("INSERT INTO audit (time_ms, operator, address, action, detail) VALUES ($1, $2, $3, $4, $5)",
                 Params(e.timeMs, e.operatorName, e.address, e.action, e.detail));
    }
    std::vector<AuditEntry> LatestAudit(int limit) override {
        auto q = c_.Query("SELECT id, time_ms, operator, address, action, detail FROM audit "
                          "ORDER BY id DESC LIMIT $1",
                          Params(limit));
        return ReadAll<AuditEntry>(q, [](const PgResult& r, int i) {
            return AuditEntry{r.Int(i, 0),  r.Int(i, 1),  r.Text(i, 2),
                              r.Text(i, 3), r.Text(i, 4), r.Text(i, 5)};
        });
    }
    void AddLiveSample(const LiveSample& l, int64_t keepSince) override {
        // A second sample of the same process and time replaces the first instead of failing on
        // the key.
        c_.Query(
            "INSERT INTO live_samples (process_id, time, sessions, logins, heartbeats, money, db_p50_us, "
            "db_p99_us) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (process_id, time) DO UPDATE "
            "SET sessions = excluded.sessions, logins = excluded.logins, heartbeats = excluded.heartbeats, "
            "money = excluded.money, db_p50_us = excluded.db_p50_us, db_p99_us = excluded.db_p99_us",
            Params(l.processId, l.time, l.sessions, l.logins, l.heartbeats, l.money, l.dbP50Us, l.dbP99Us));
        // Every writer removes old samples of all processes, so those of a process that has ended
        // do not stay behind.
        c_.Query("DELETE FROM live_samples WHERE time < $1", Params(keepSince));
    }
    std::vector<LiveSample> LiveSamplesSince(int64_t since) override {
        auto q =
            c_.Query("SELECT process_id, time, sessions, logins, heartbeats, money, db_p50_us, db_p99_us "
                     "FROM live_samples WHERE time >= $1 ORDER BY process_id, time",
                     Params(since));
        return ReadAll<LiveSample>(q, [](const PgResult& r, int i) {
            return LiveSample{r.Text(i, 0), r.Int(i, 1), r.Int(i, 2), r.Int(i, 3),
                              r.Int(i, 4),  r.Int(i, 5), r.Int(i, 6), r.Int(i, 7)};
        });
    }

    void PruneBefore(int64_t before, int64_t dayBefore) override {
        // `before` is compared with columns in seconds and `dayBefore` with day numbers.
        // user_status goes by the time of its last change, so a status that is still being set
        // survives.
        c_.Query("DELETE FROM ad_events WHERE time < $1", Params(before));
        c_.Query("DELETE FROM pushes WHERE time < $1", Params(before));
        c_.Query("DELETE FROM user_events WHERE day < $1", Params(dayBefore));
        c_.Query("DELETE FROM user_status WHERE time < $1", Params(before));
        // This table keeps milliseconds, hence the factor of 1000.
        c_.Query("DELETE FROM login_attempts WHERE time_ms < $1", Params(before * 1000));
        // Daily counters are named "day:N"; the all-time ones ("all") stay.
        c_.Query("DELETE FROM counters WHERE period LIKE 'day:%' AND CAST(substr(period, 5) AS BIGINT) < $1",
                 Params(dayBefore));
    }

    std::optional<int64_t> LoginAttempt(const std::string& device, int64_t nowMs, int burst,
                                        int64_t windowMs) override {
        // One round trip: the window's old attempts go, the rest are counted (every part of the
        // statement reads the rows as they were before it, hence the same bound), and this attempt
        // is added while the burst is not spent.
        auto q = c_.Query(
            "WITH gone AS (DELETE FROM login_attempts WHERE device = $1 AND time_ms <= $2), "
            "recent AS (SELECT COUNT(*) AS n, MIN(time_ms) AS first FROM login_attempts "
            "WHERE device = $1 AND time_ms > $2), "
            "added AS (INSERT INTO login_attempts (device, time_ms) SELECT $1::text, $3::bigint FROM recent "
            "WHERE n < $4) "
            "SELECT n, first FROM recent",
            Params(device, nowMs - windowMs, nowMs, burst));
        // The result is the wait in milliseconds until the oldest counted attempt leaves the
        // window: first 45000, window 60000 and now 100000 give 5000. It is above zero, because
        // counted attempts are newer than now minus the window. An empty result means the attempt
        // was let in.
        if (q.Int(0, 0) >= burst) return q.Int(0, 1) + windowMs - nowMs;
        return std::nullopt;
    }

    int64_t ClaimSession(const std::string& uid, uint64_t session, int64_t now) override {
        // The row and the notice ("token uid claim") in one round trip.
        auto q =
            c_.Query("WITH row AS (INSERT INTO session_owner (account, process_id, session_token, since, "
                     "claim) VALUES ($1, $2, $3, $4, 1) ON CONFLICT (account) DO UPDATE SET "
                     "process_id = excluded.process_id, session_token = excluded.session_token, "
                     "since = excluded.since, claim = session_owner.claim + 1 RETURNING claim) "
                     "SELECT claim, pg_notify($5, $2 || ' ' || $1 || ' ' || claim) FROM row",
                     Params(uid, token_, session, now, kLoginChannel));
        return q.Int(0, 0);
    }
    std::optional<std::pair<std::string, int64_t>> SessionHolder(const std::string& uid) override {
        auto q = c_.Query("SELECT process_id, since FROM session_owner WHERE account = $1", Params(uid));
        if (q.Rows() == 0) return std::nullopt;
        return std::pair{q.Text(0, 0), q.Int(0, 1)};
    }
    bool HoldsSession(const std::string& uid, uint64_t session) override {
        // Both the process token and the session number must match, so a session that another
        // login has replaced gets false, even if that login came through this same process.
        return c_.Query("SELECT 1 FROM session_owner WHERE account = $1 AND process_id = $2 AND "
                        "session_token = $3",
                        Params(uid, token_, session))
                   .Rows() > 0;
    }

private:
    PgConnection& c_;
    // A reference to the token held by PgStore; a PgTx lives only for one pass of Run and does not
    // outlast it.
    const std::string& token_;
};

std::string MakeToken() {
    std::random_device rd;
    // The process id alone can repeat after a restart or on another machine, so 32 random bits in
    // hex follow it. The token contains no space, which the login payload depends on.
    return fmt::format("{}-{:08x}", ::getpid(), rd());
}

// A PostgreSQL array literal of texts, each quoted.
std::string TextArray(const std::vector<std::string>& items) {
    std::string out = "{";
    for (const auto& item : items) {
        // The size is above 1 once something follows the opening brace, so the comma is left out
        // before the first item. No items give {}.
        if (out.size() > 1) out += ',';
        out += '"';
        for (char c : item) {
            // Quotes and backslashes get a backslash in front, so a"b is written as "a\"b" and
            // cannot end its element early.
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

// "token uid claim", as ClaimSession sends it.
struct LoginPayload {
    std::string token;
    std::string uid;
    int64_t claim = 0;
};

// Splits at the first two spaces: "77-1f u1 3" gives token 77-1f, uid u1 and claim 3. Fewer than
// two spaces, a claim that is no number or text after it gives no result, and the listener skips
// the notice.
std::optional<LoginPayload> ReadPayload(const std::string& payload) {
    auto first = payload.find(' ');
    auto second = first == std::string::npos ? first : payload.find(' ', first + 1);
    if (second == std::string::npos) return std::nullopt;
    // The claim is left out here and starts at 0; from_chars fills it in below.
    LoginPayload out{payload.substr(0, first), payload.substr(first + 1, second - first - 1)};
    auto [end, ec] = std::from_chars(payload.data() + second + 1, payload.data() + payload.size(), out.claim);
    if (ec != std::errc() || end != payload.data() + payload.size()) return std::nullopt;
    return out;
}

} // namespace

// The try covers the member initialisers too, so a pool that cannot connect is reported as a
// std::runtime_error just like a failed migration. The object does not exist in either case.
PgStore::PgStore(const std::string& url, int poolSize) try : pool_(url, poolSize), token_(MakeToken()) {
    Migrate();
} catch (const PgError& e) {
    throw std::runtime_error(e.what());
}

PgStore::~PgStore() {
    // The flag must be set before the join, or the loop would never end. Joining here, while the
    // members still exist, matters because the listener uses the pool's URL, the token and both
    // callbacks.
    stopping_ = true;
    if (listener_.joinable()) listener_.join();
}

// Brings the schema up to date in one transaction, so a migration that fails leaves the database
// as it was. Each applied step is recorded in schema_version.
void PgStore::Migrate() {
    auto conn = pool_.Lend();
    conn->Exec("BEGIN");
    try {
        // Taken before the version is read, so a process that had to wait sees the steps the other
        // has committed. The lock belongs to the transaction and is released by COMMIT or ROLLBACK
        // alike.
        conn->Query("SELECT pg_advisory_xact_lock($1)", Params(kMigrationLock));
        conn->Exec("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT PRIMARY KEY, applied BIGINT "
                   "NOT NULL)");
        int current = static_cast<int>(
            conn->Query("SELECT COALESCE(MAX(version), 0) FROM schema_version", {}).Int(0, 0));
        // An older server refuses a newer schema instead of working on tables it does not know.
        if (current > Migrations::Count())
            throw std::runtime_error("database schema " + std::to_string(current) +
                                     " is newer than this server");
        // The version is the number of steps done, and step v leads to version v + 1. With current
        // 3 and Count() 5, steps 3 and 4 run and versions 4 and 5 are recorded. When current
        // equals Count() the loop does nothing.
        for (int v = current; v < Migrations::Count(); ++v) {
            conn->Exec(Migrations::Sql(v, SqlDialect::Postgres));
            conn->Query("INSERT INTO schema_version (version, applied) VALUES ($1, extract(epoch FROM "
                        "now())::bigint)",
                        Params(v + 1));
        }
        conn->Exec("COMMIT");
    } catch (...) {
        // The connection goes back to the pool, so it must not carry an open transaction. One that
        // is no longer healthy has lost its transaction already.
        if (conn->Healthy()) conn->Exec("ROLLBACK");
        throw;
    }
}

int PgStore::SchemaVersion() try {
    auto conn = pool_.Lend();
    return static_cast<int>(
        conn->Query("SELECT COALESCE(MAX(version), 0) FROM schema_version", {}).Int(0, 0));
} catch (const PgError& e) {
    throw std::runtime_error(e.what());
}

// Runs `work` in a serializable transaction and returns once it is committed. `work` may be called
// several times, so it must start afresh on each call and leave effects outside the transaction
// until Run has returned. Its own exceptions, other than PgError, end the loop after a rollback
// and reach the caller as they are.
void PgStore::Run(const std::function<void(StoreTx&)>& work) {
    // Each thread has its own generator with its own seed, so no lock is needed and threads that
    // collide do not draw the same series of pauses.
    thread_local std::minstd_rand jitter{std::random_device{}()};
    for (int attempt = 1;; ++attempt) {
        bool committing = false;
        std::string failure;
        bool lost = false;
        try {
            // The lease ends with this block, before any pause below, so a waiting transaction
            // does not keep a connection from others.
            auto conn = pool_.Lend();
            try {
                conn->Exec("BEGIN ISOLATION LEVEL SERIALIZABLE");
                PgTx tx(*conn, token_);
                work(tx);
                // Set just before COMMIT, because from then on a lost connection no longer tells
                // whether the work was stored.
                committing = true;
                conn->Exec("COMMIT");
                return;
            } catch (...) {
                // A COMMIT that the server refuses has ended the transaction by itself, so there
                // is nothing left to roll back.
                if (conn->Healthy() && !committing) {
                    try {
                        // A failure here is dropped so that the first error, which decides about
                        // another try, is the one passed on.
                        conn->Exec("ROLLBACK");
                    } catch (const PgError&) {
                    }
                }
                throw;
            }
        } catch (const PgError& e) {
            // A conflict was rolled back; a connection lost before COMMIT committed nothing. A
            // connection lost during COMMIT may have committed: that one is not run again.
            bool again = e.Retryable() || (e.connectionLost && !committing);
            // A conflict reported by COMMIT itself is run again too, since the server then rolled
            // back. The last try and errors of other kinds end here: a lost connection as
            // StoreUnavailable, the rest as std::runtime_error.
            if (!again || attempt >= kAttempts) {
                if (e.connectionLost) throw StoreUnavailable(e.what());
                throw std::runtime_error(e.what());
            }
            failure = e.what();
            lost = e.connectionLost;
        }
        if (lost) {
            // A database that restarts is usually back within a second; one that is not gets the
            // session an error word well before the client gives up on its answer.
            if (attempt >= kLostAttempts) throw StoreUnavailable(failure);
            // The shift doubles the pause: 50 ms after the first try, 400 ms after the fourth, 750
            // ms in all before the fifth try gives up.
            std::this_thread::sleep_for(std::chrono::milliseconds(50 << (attempt - 1)));
            continue;
        }
        // Spread the next tries of conflicting transactions apart, further each time: under many
        // writers of one kind (a login burst of new accounts) short pauses keep them colliding.
        std::uniform_int_distribution<int> pause(0, std::min(100 << std::min(attempt, 10), kMaxPauseMicros));
        // The upper bound is 200 microseconds after the first try and 400 after the second. It
        // reaches the cap of 50000 from the ninth on, where 100 << 9 would be 51200.
        std::this_thread::sleep_for(std::chrono::microseconds(pause(jitter)));
    }
}

// Tries to merge a batch into the stored preferences with a single UPDATE, and returns true when
// it changed the row. Keys of the batch replace those of the record at the top level:
// {"a":1,"b":2} with {"b":3} becomes {"a":1,"b":3}. False covers a missing row, a data_ver that is
// not newer, a result over maxBytes and any database error, so the caller cannot tell these apart.
bool PgStore::MergePreferences(const std::string& uid, const std::string& batchJson, int64_t dataVer,
                               size_t maxBytes) {
    // One round trip in place of a transaction's four. The row is locked and the guard checked again
    // on its latest version, so no batch is lost to another at once; the merged record is measured
    // in the database's own layout, a little longer than ours, so a record near the limit goes the
    // long way and is measured as before.
    try {
        auto conn = pool_.Lend();
        return conn->Query("UPDATE preferences SET json = (json::jsonb || $2::jsonb)::text, data_ver = $3 "
                           "WHERE uid = $1 AND data_ver < $3 "
                           "AND octet_length((json::jsonb || $2::jsonb)::text) <= $4",
                           Params(uid, batchJson, dataVer, maxBytes))
                   .Affected() == 1;
    } catch (const PgError&) {
        // A lost connection, a value the database's JSON refuses: the transaction decides.
        return false;
    }
}

// Starts the listener once; later calls change nothing. Both callbacks are stored before the
// thread starts and are then called on that thread, so they must cope with running beside the
// caller's own threads.
void PgStore::WatchLogins(LoginNotice onLogin, std::function<std::vector<std::string>()> heldHere) {
    if (listener_.joinable()) return;
    onLogin_ = std::move(onLogin);
    heldHere_ = std::move(heldHere);
    listener_ = std::thread([this] { ListenLoop(); });
}

// Passes on the current claim of every account with a session here, as if its notice had just
// arrived. Rows claimed by this process are included, so onLogin_ has to compare the claim number
// with the one it knows.
void PgStore::CatchUp(PgConnection& conn) {
    const auto held = heldHere_();
    if (held.empty()) return;
    auto rows = conn.Query("SELECT account, claim FROM session_owner WHERE account = ANY($1::text[])",
                           Params(TextArray(held)));
    for (int i = 0; i < rows.Rows(); ++i)
        onLogin_(rows.Text(i, 0), rows.Int(i, 1));
    ServerLog::Info("postgres: login listener connected; {} sessions checked against their rows",
                    held.size());
}

// The body of the listener thread, on a connection outside the pool, since LISTEN belongs to one
// connection and a pooled one would be lent to others. It runs until the destructor sets the flag.
void PgStore::ListenLoop() {
    std::unique_ptr<PgConnection> conn;
    std::string failure;
    while (!stopping_) {
        try {
            if (!conn || !conn->Healthy()) {
                conn = std::make_unique<PgConnection>(pool_.Url(), "pinvale-listener " + token_);
                // LISTEN comes before CatchUp. In the other order, a login between reading the
                // rows and listening would be missed; this way it may at worst be reported twice.
                conn->Exec(std::string("LISTEN ") + kLoginChannel);
                // Listening from here on; what was announced before is in the rows.
                CatchUp(*conn);
            }
            // The short wait lets the loop look at the stop flag about every 100 ms when no
            // notices come.
            for (const auto& [channel, payload] : conn->WaitNotifications(100)) {
                auto login = ReadPayload(payload);
                // PostgreSQL also delivers a process's own notices back to it. Those carry this
                // token and are skipped along with payloads that cannot be read.
                if (!login || login->token == token_) continue;
                onLogin_(login->uid, login->claim);
            }
        } catch (const PgError& e) {
            failure = e.what();
        } catch (const std::exception& e) {
            // An exception from a callback is handled like a lost connection: the reconnect runs
            // CatchUp, which covers notices dropped in the middle of a batch.
            failure = e.what();
        }
        if (!failure.empty()) {
            ServerLog::Warning("postgres: login listener: {}; trying again", failure);
            failure.clear();
            // A new connection is made on the next round, which brings LISTEN and CatchUp with it.
            conn.reset();
            // Half a second in ten steps, so that a stop during the pause is noticed within about
            // 50 ms.
            for (int i = 0; i < 10 && !stopping_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

} // namespace Server
