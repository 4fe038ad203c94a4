/*
 * Implements the store on one SQLite connection, with every data operation running inside a
 * transaction. Run hands the caller's work a SqliteTx, whose methods bind and step cached
 * statements through the scoped Query class and never begin or commit by themselves. Between
 * BeginGroup and CommitGroup, calls to Run on the owning thread become savepoints within one
 * shared transaction; calls from other threads wait for mutex_. Failures of the database itself
 * are remembered for WriteFailure until a later commit that changed rows clears them, while
 * refused operations only reach the caller as exceptions.
 */
#include "SqliteStore.h"

#include "Migrations.h"

#include <sqlite3.h>
#include <stdexcept>
#include <type_traits>

namespace Server {

namespace {

// An error of SQLite with its code, so that a full disk can be told from a broken rule.
struct SqliteError : std::runtime_error {
    SqliteError(int code, const std::string& text) : std::runtime_error(text), code(code) {}
    int code;
};

// Reads the connection's most recent error, so it must be called before anything else uses the
// connection.
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw SqliteError(sqlite3_extended_errcode(db),
                      "sqlite: " + std::string(what) + ": " + sqlite3_errmsg(db));
}

bool IsDatabaseFailure(int code) {
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff is 10, SQLITE_IOERR. Broken constraints and a busy database fall to the default, as
    // they do not mean that storage has failed.
    switch (code & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_NOMEM:
        return true;
    default:
        return false;
    }
}

// A cached statement, reset and unbound when the scope ends.
class Query {
public:
    // The store owns the statement; this object only borrows it. Two live Query objects made from
    // the same SQL literal would share one statement and disturb each other's bindings and rows,
    // so each use keeps its own scope.
    Query(SqliteStore& store, const char* sql) : db_(store.Handle()), stmt_(store.Statement(sql)) {}
    ~Query() {
        // Without the reset, a SELECT left after its first row would stay active and keep its read
        // open, and the next Bind on the cached statement would fail. Clearing the bindings also
        // drops SQLite's copies of the bound text.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Arguments go to placeholders 1, 2, 3 and so on, in the order given, since the comma fold
    // runs from left to right. Where the SQL reuses ?1, the value is passed once. Bind must come
    // before the first Step.
    template <typename... Args> Query& Bind(const Args&... args) {
        int index = 1;
        (BindOne(index++, args), ...);
        return *this;
    }
    // True while a row is available.
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Fail(db_, "step");
    }
    // Runs the statement to its end and discards any rows; a write is complete only when Step has
    // returned false.
    void Exec() {
        while (Step()) {
        }
    }
    // A NULL column reads as 0 here and as an empty string in Text; where the difference matters,
    // ask IsNull first.
    int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    bool IsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    std::string Text(int col) const {
        // The text is fetched before its byte count because the conversion to text can change the
        // length. Using the count keeps any embedded zero bytes.
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) Fail(db_, "bind");
    }
    void BindOne(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's string need not
        // outlive the Bind call.
        Check(sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    }
    void BindOne(int i, const char* v) { Check(sqlite3_bind_text(stmt_, i, v, -1, SQLITE_TRANSIENT)); }
    void BindOne(int i, std::nullptr_t) { Check(sqlite3_bind_null(stmt_, i)); }
    // An empty optional is stored as SQL NULL; otherwise the overload for the contained type is
    // used.
    template <typename T> void BindOne(int i, const std::optional<T>& v) {
        if (v)
            BindOne(i, *v);
        else
            BindOne(i, nullptr);
    }
    template <typename T>
    requires std::is_integral_v<T>
    void BindOne(int i, T v) { Check(sqlite3_bind_int64(stmt_, i, static_cast<sqlite3_int64>(v))); }

    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

// Reads by position, so the indexes must follow the column order of ACCOUNT_SELECT: adding a
// column in the middle there shifts every index after it.
Account ReadAccount(const Query& q) {
    Account a;
    a.uid = q.Text(0);
    a.inviteCode = q.Text(1);
    a.country = q.Text(2);
    a.regTime = q.Int(3);
    a.loginCnt = static_cast<int>(q.Int(4));
    a.loginDays = static_cast<int>(q.Int(5));
    a.lastLoginDay = q.Int(6);
    a.verName = q.Text(7);
    a.specCoinCents = q.Int(8);
    a.credit = static_cast<int>(q.Int(9));
    a.inviteCount = static_cast<int>(q.Int(10));
    a.inviteCredit = static_cast<int>(q.Int(11));
    // NULL leaves the optional empty, which makes ServiceContext::GiftsSwitch fall back to the
    // server-wide setting; a stored 0 is an explicit "off".
    if (!q.IsNull(12)) a.giftsSwitch = q.Int(12) != 0;
    a.personalJson = q.Text(13);
    // The LEFT JOIN gives NULL when the account has no preferences row. It then reads as an empty
    // JSON object with data version 0.
    a.preferencesJson = q.IsNull(14) ? "{}" : q.Text(14);
    a.dataVer = q.Int(15);
    // Empty when the account has no row in invites, that is, when nobody invited it.
    a.invitedBy = q.Text(16);
    a.frozen = q.Int(17) != 0;
    return a;
}

// The indexes follow the column order of REDEMPTION_SELECT.
Redemption ReadRedemption(const Query& q) {
    Redemption r;
    r.id = q.Int(0);
    r.uid = q.Text(1);
    r.rowId = static_cast<int>(q.Int(2));
    r.time = q.Int(3);
    r.status = static_cast<int>(q.Int(4));
    r.coinsCents = q.Int(5);
    r.country = q.Text(6);
    r.currency = q.Text(7);
    r.email = q.Text(8);
    r.reason = q.Text(9);
    return r;
}

// The indexes follow the column order of RECORD_SELECT.
SpecCoinRecord ReadRecord(const Query& q) {
    SpecCoinRecord r;
    r.id = q.Int(0);
    r.timeMs = q.Int(1);
    r.from = q.Text(2);
    r.kind = q.Text(3);
    r.changeCents = q.Int(4);
    r.amountCents = q.Int(5);
    r.day = q.Int(6);
    return r;
}

// A macro rather than a constant, so that the compiler joins it with the WHERE literal that
// follows into one string for the statement cache.
#define ACCOUNT_SELECT                                                                                       \
    "SELECT a.uid, a.invite_code, a.country, a.reg_time, a.login_cnt, a.login_days, a.last_login_day, "      \
    "a.ver_name, a.spec_coin_cents, a.credit, a.invite_count, a.invite_credit, a.gifts_switch, a.personal, " \
    "p.json, p.data_ver, i.inviter_uid, a.frozen FROM accounts a LEFT JOIN preferences p ON p.uid = a.uid "  \
    "LEFT JOIN invites i ON i.invitee_uid = a.uid "
#define REDEMPTION_SELECT                                                                                    \
    "SELECT id, uid, row_id, time, status, coins_cents, country, currency, email, reason FROM redemptions "
#define RECORD_SELECT                                                                                        \
    "SELECT id, time_ms, source, kind, change_cents, amount_cents, day FROM spec_coin_records "

class SqliteTx final : public StoreTx {
public:
    explicit SqliteTx(SqliteStore& store) : s_(store) {}

    std::optional<std::string> DeviceAccount(const std::string& aid, const std::string& umid) override {
        Query q(s_, "SELECT uid FROM devices WHERE aid = ? AND umid = ?");
        q.Bind(aid, umid);
        if (!q.Step()) return std::nullopt;
        return q.Text(0);
    }
    // A device points to one account at a time: binding a known aid and umid pair again moves it
    // to the new uid and renews the time.
    void BindDevice(const std::string& aid, const std::string& umid, const std::string& uid,
                    int64_t now) override {
        Query q(s_,
                "INSERT INTO devices (aid, umid, uid, bound_time) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (aid, umid) DO UPDATE SET uid = excluded.uid, bound_time = excluded.bound_time");
        q.Bind(aid, umid, uid, now).Exec();
    }
    std::optional<Account> FindAccount(const std::string& uid) override {
        Query q(s_, ACCOUNT_SELECT "WHERE a.uid = ?");
        q.Bind(uid);
        if (!q.Step()) return std::nullopt;
        return ReadAccount(q);
    }
    std::optional<std::string> AccountByInviteCode(const std::string& code) override {
        Query q(s_, "SELECT uid FROM accounts WHERE invite_code = ?");
        q.Bind(code);
        if (!q.Step()) return std::nullopt;
        return q.Text(0);
    }
    bool UidExists(const std::string& uid) override {
        Query q(s_, "SELECT 1 FROM accounts WHERE uid = ?");
        q.Bind(uid);
        return q.Step();
    }
    // Writes two tables, which the surrounding transaction keeps together. The fields frozen and
    // invitedBy of the argument are not stored here; SetFrozen and SetInvitedBy write them.
    void CreateAccount(const Account& a) override {
        {
            Query q(s_, "INSERT INTO accounts (uid, invite_code, country, reg_time, login_cnt, login_days, "
                        "last_login_day, ver_name, spec_coin_cents, credit, invite_count, invite_credit, "
                        "gifts_switch, personal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            std::optional<int> sw;
            if (a.giftsSwitch) sw = *a.giftsSwitch ? 1 : 0;
            q.Bind(a.uid, a.inviteCode, a.country, a.regTime, a.loginCnt, a.loginDays, a.lastLoginDay,
                   a.verName, a.specCoinCents, a.credit, a.inviteCount, a.inviteCredit, sw, a.personalJson)
                .Exec();
        }
        SetPreferences(a.uid, a.preferencesJson, a.dataVer);
    }
    // Writes only the login columns. Balance, credit and the other fields of the passed Account
    // are ignored, so an older copy of them cannot overwrite newer values.
    void UpdateLogin(const Account& a) override {
        Query q(s_, "UPDATE accounts SET login_cnt = ?, login_days = ?, last_login_day = ?, country = ?, "
                    "ver_name = ? WHERE uid = ?");
        q.Bind(a.loginCnt, a.loginDays, a.lastLoginDay, a.country, a.verName, a.uid).Exec();
    }
    void SetPreferences(const std::string& uid, const std::string& json, int64_t dataVer) override {
        Query q(s_, "INSERT INTO preferences (uid, json, data_ver) VALUES (?, ?, ?) "
                    "ON CONFLICT (uid) DO UPDATE SET json = excluded.json, data_ver = excluded.data_ver");
        q.Bind(uid, json, dataVer).Exec();
    }
    void SetPersonal(const std::string& uid, const std::string& json) override {
        Query q(s_, "UPDATE accounts SET personal = ? WHERE uid = ?");
        q.Bind(json, uid).Exec();
    }
    // An empty optional stores NULL, which removes the account's own choice and returns it to the
    // server setting.
    void SetGiftsSwitch(const std::string& uid, std::optional<bool> on) override {
        std::optional<int> v;
        if (on) v = *on ? 1 : 0;
        Query q(s_, "UPDATE accounts SET gifts_switch = ? WHERE uid = ?");
        q.Bind(v, uid).Exec();
    }
    // Stores an absolute value, unlike AddInvite, which adds. A new credit worked out from the old
    // one must therefore be read and written within the same Run.
    void SetCredit(const std::string& uid, int credit) override {
        Query q(s_, "UPDATE accounts SET credit = ? WHERE uid = ?");
        q.Bind(credit, uid).Exec();
    }
    void SetInvitedBy(const std::string& uid, const std::string& inviter, int64_t now) override {
        Query q(s_, "INSERT INTO invites (invitee_uid, inviter_uid, time) VALUES (?, ?, ?)");
        q.Bind(uid, inviter, now).Exec();
    }
    // Updates only the inviter's totals. The row that CountInvitesSince counts comes from
    // SetInvitedBy, so recording an invitation takes both calls, in one transaction if they are to
    // agree.
    void AddInvite(const std::string& inviterUid, int creditGained) override {
        Query q(s_, "UPDATE accounts SET invite_count = invite_count + 1, invite_credit = invite_credit + ?, "
                    "credit = credit + ? WHERE uid = ?");
        q.Bind(creditGained, creditGained, inviterUid).Exec();
    }
    int CountInvitesSince(const std::string& inviterUid, int64_t since) override {
        Query q(s_, "SELECT COUNT(*) FROM invites WHERE inviter_uid = ? AND time >= ?");
        q.Bind(inviterUid, since);
        // COUNT without GROUP BY yields exactly one row, 0 when nothing matches, so the result of
        // Step needs no check here or in the other counts.
        q.Step();
        return static_cast<int>(q.Int(0));
    }

    // Changes the balance and writes its history record together; amount_cents takes the balance
    // after the change, and r.amountCents is ignored. The condition in the UPDATE is the check
    // against overdraft: with 500 cents, a change of -700 would give -200, so no row matches and
    // nothing is written, while -500 passes and leaves 0.
    int64_t ChangeSpecCoin(const std::string& uid, const SpecCoinRecord& r) override {
        int64_t balance = 0;
        {
            Query q(s_, "UPDATE accounts SET spec_coin_cents = spec_coin_cents + ?1 WHERE uid = ?2 "
                        "AND spec_coin_cents + ?1 >= 0 RETURNING spec_coin_cents");
            q.Bind(r.changeCents, uid);
            // An unknown uid ends here as well. The exception makes Run undo the caller's whole
            // transaction or savepoint, and since it is not a SqliteError it does not count as a
            // storage failure.
            if (!q.Step()) throw std::runtime_error("balance change refused: " + uid);
            // Taken before the next step, which leaves the returned row; Exec then runs the UPDATE
            // to its end.
            balance = q.Int(0);
            q.Exec();
        }
        Query q(s_,
                "INSERT INTO spec_coin_records (uid, time_ms, source, kind, change_cents, amount_cents, day) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)");
        q.Bind(uid, r.timeMs, r.from, r.kind, r.changeCents, balance, r.day).Exec();
        return balance;
    }
    // Newest first, by id rather than by time, so records with equal times still have a fixed
    // order.
    std::vector<SpecCoinRecord> LatestSpecCoinRecords(const std::string& uid, int limit) override {
        Query q(s_, RECORD_SELECT "WHERE uid = ? ORDER BY id DESC LIMIT ?");
        q.Bind(uid, limit);
        std::vector<SpecCoinRecord> out;
        while (q.Step())
            out.push_back(ReadRecord(q));
        return out;
    }
    int CountSpecCoinRecords(const std::string& uid, const std::string& kind, int64_t day) override {
        Query q(s_, "SELECT COUNT(*) FROM spec_coin_records WHERE uid = ? AND kind = ? AND day = ?");
        q.Bind(uid, kind, day);
        q.Step();
        return static_cast<int>(q.Int(0));
    }
    std::optional<SpecCoinRecord> LastSpecCoinRecord(const std::string& uid,
                                                     const std::string& kind) override {
        Query q(s_, RECORD_SELECT "WHERE uid = ? AND kind = ? ORDER BY id DESC LIMIT 1");
        q.Bind(uid, kind);
        if (!q.Step()) return std::nullopt;
        return ReadRecord(q);
    }

    int64_t AddRedemption(const Redemption& r) override {
        Query q(s_,
                "INSERT INTO redemptions (uid, row_id, time, status, coins_cents, country, currency, email) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        q.Bind(r.uid, r.rowId, r.time, r.status, r.coinsCents, r.country, r.currency, r.email).Exec();
        // Valid only directly after the INSERT on this same connection; another insert in between
        // would replace the value.
        return sqlite3_last_insert_rowid(s_.Handle());
    }
    // The status is not looked at, so a redemption in any state counts.
    bool HasRedeemedRow(const std::string& uid, int rowId) override {
        Query q(s_, "SELECT 1 FROM redemptions WHERE uid = ? AND row_id = ? LIMIT 1");
        q.Bind(uid, rowId);
        return q.Step();
    }
    std::vector<Redemption> Redemptions(const std::string& uid) override {
        Query q(s_, REDEMPTION_SELECT "WHERE uid = ? ORDER BY time DESC, id DESC");
        q.Bind(uid);
        std::vector<Redemption> out;
        while (q.Step())
            out.push_back(ReadRedemption(q));
        return out;
    }
    // An empty status binds NULL, which makes the first half of the condition true for every row;
    // a given status leaves only the second half to decide.
    std::vector<Redemption> AllRedemptions(std::optional<int> status) override {
        Query q(s_, REDEMPTION_SELECT "WHERE ?1 IS NULL OR status = ?1 ORDER BY id");
        q.Bind(status);
        std::vector<Redemption> out;
        while (q.Step())
            out.push_back(ReadRedemption(q));
        return out;
    }
    std::optional<Redemption> FindRedemption(int64_t id) override {
        Query q(s_, REDEMPTION_SELECT "WHERE id = ?");
        q.Bind(id);
        if (!q.Step()) return std::nullopt;
        return ReadRedemption(q);
    }
    void SetRedemptionStatus(int64_t id, int status) override {
        Query q(s_, "UPDATE redemptions SET status = ? WHERE id = ?");
        q.Bind(status, id).Exec();
    }

    int64_t Counter(const std::string& name, const std::string& period) override {
        Query q(s_, "SELECT count FROM counters WHERE name = ? AND period = ?");
        q.Bind(name, period);
        // A counter that was never written reads as 0, the same as AddCounter starts from.
        return q.Step() ? q.Int(0) : 0;
    }
    void AddCounter(const std::string& name, const std::string& period, int64_t count) override {
        Query q(s_, "INSERT INTO counters (name, period, count) VALUES (?, ?, ?) "
                    "ON CONFLICT (name, period) DO UPDATE SET count = count + excluded.count");
        q.Bind(name, period, count).Exec();
    }
    // Limits how many different names one account may create. A name it already has is accepted
    // even at the limit: with maxNames 3 and names a, b and c stored, b returns true and d returns
    // false.
    bool ClaimCounterName(const std::string& uid, const std::string& name, int maxNames) override {
        {
            Query q(s_, "SELECT 1 FROM counter_names WHERE uid = ? AND name = ?");
            q.Bind(uid, name);
            if (q.Step()) return true;
        }
        {
            Query q(s_, "SELECT COUNT(*) FROM counter_names WHERE uid = ?");
            q.Bind(uid);
            q.Step();
            if (q.Int(0) >= maxNames) return false;
        }
        Query q(s_, "INSERT INTO counter_names (uid, name) VALUES (?, ?)");
        q.Bind(uid, name).Exec();
        return true;
    }

    // Adds to the day's count of an event, creating the row on first use. The limit applies per
    // account and day and only to new names, so known events go on counting when it is reached.
    // False means that nothing was stored.
    bool AddUserEvent(const std::string& uid, int64_t day, const std::string& name, int times,
                      int maxNames) override {
        {
            Query q(s_, "UPDATE user_events SET times = times + ? WHERE uid = ? AND day = ? AND name = ?");
            q.Bind(times, uid, day, name).Exec();
            // sqlite3_changes reports the latest completed write on the connection, so it must be
            // read straight after the UPDATE. Zero means that this name has no row for the day
            // yet.
            if (sqlite3_changes(s_.Handle()) > 0) return true;
        }
        {
            Query q(s_, "SELECT COUNT(*) FROM user_events WHERE uid = ? AND day = ?");
            q.Bind(uid, day);
            q.Step();
            if (q.Int(0) >= maxNames) return false;
        }
        Query q(s_, "INSERT INTO user_events (uid, day, name, times) VALUES (?, ?, ?, ?)");
        q.Bind(uid, day, name, times).Exec();
        return true;
    }
    std::vector<UserEventCount> UserEvents(const std::string& uid, int64_t day) override {
        Query q(s_, "SELECT name, times FROM user_events WHERE uid = ? AND day = ? ORDER BY name");
        q.Bind(uid, day);
        std::vector<UserEventCount> out;
        while (q.Step())
            out.push_back({q.Text(0), static_cast<int>(q.Int(1))});
        return out;
    }
    // Works like AddUserEvent, with one value per name that is overwritten and a limit over the
    // whole account.
    bool SetUserStatus(const std::string& uid, const std::string& name, const std::string& value, int64_t now,
                       int maxNames) override {
        {
            Query q(s_, "UPDATE user_status SET value = ?, time = ? WHERE uid = ? AND name = ?");
            q.Bind(value, now, uid, name).Exec();
            // SQLite counts matched rows, so writing the value already stored still gives 1 and
            // does not fall through to the INSERT.
            if (sqlite3_changes(s_.Handle()) > 0) return true;
        }
        {
            Query q(s_, "SELECT COUNT(*) FROM user_status WHERE uid = ?");
            q.Bind(uid);
            q.Step();
            if (q.Int(0) >= maxNames) return false;
        }
        Query q(s_, "INSERT INTO user_status (uid, name, value, time) VALUES (?, ?, ?, ?)");
        q.Bind(uid, name, value, now).Exec();
        return true;
    }
    std::optional<std::string> UserStatus(const std::string& uid, const std::string& name) override {
        Query q(s_, "SELECT value FROM user_status WHERE uid = ? AND name = ?");
        q.Bind(uid, name);
        if (!q.Step()) return std::nullopt;
        return q.Text(0);
    }
    void AddAdEvent(const std::string& uid, const std::string& kind, const std::string& json,
                    int64_t now) override {
        Query q(s_, "INSERT INTO ad_events (uid, kind, json, time) VALUES (?, ?, ?, ?)");
        q.Bind(uid, kind, json, now).Exec();
    }
    int CountAdEvents(const std::string& uid) override {
        Query q(s_, "SELECT COUNT(*) FROM ad_events WHERE uid = ?");
        q.Bind(uid);
        q.Step();
        return static_cast<int>(q.Int(0));
    }
    // Adds the push and then trims the account to its newest `keep` rows by id. The insert comes
    // first so that the new row counts towards the limit: with keep 3 and ids 1, 2 and 3, adding 4
    // deletes 1.
    void AddPush(const std::string& uid, const std::string& type, const std::string& json, int64_t now,
                 int keep) override {
        {
            Query q(s_, "INSERT INTO pushes (uid, type, json, time) VALUES (?, ?, ?, ?)");
            q.Bind(uid, type, json, now).Exec();
        }
        Query q(s_, "DELETE FROM pushes WHERE uid = ?1 AND id NOT IN "
                    "(SELECT id FROM pushes WHERE uid = ?1 ORDER BY id DESC LIMIT ?2)");
        q.Bind(uid, keep).Exec();
    }
    void ClearPushes(const std::string& uid, const std::vector<std::string>& types) override {
        // An empty list means every type, not none.
        if (types.empty()) {
            Query q(s_, "DELETE FROM pushes WHERE uid = ?");
            q.Bind(uid).Exec();
            return;
        }
        for (const auto& type : types) {
            Query q(s_, "DELETE FROM pushes WHERE uid = ? AND type = ?");
            q.Bind(uid, type).Exec();
        }
    }
    int CountPushes(const std::string& uid) override {
        Query q(s_, "SELECT COUNT(*) FROM pushes WHERE uid = ?");
        q.Bind(uid);
        q.Step();
        return static_cast<int>(q.Int(0));
    }

    void SetRedemptionReason(int64_t id, const std::string& reason) override {
        Query q(s_, "UPDATE redemptions SET reason = ? WHERE id = ?");
        q.Bind(reason, id).Exec();
    }
    // Exact matches only, on the account's uid or invite code, a device id or a redemption e-mail.
    // UNION removes duplicates, so an account found in several ways appears once, and the order
    // and limit apply to the combined result.
    std::vector<std::string> SearchAccounts(const std::string& text, int limit) override {
        Query q(s_, "SELECT uid FROM accounts WHERE uid = ?1 OR invite_code = ?1 "
                    "UNION SELECT uid FROM devices WHERE aid = ?1 OR umid = ?1 "
                    "UNION SELECT uid FROM redemptions WHERE email = ?1 ORDER BY 1 LIMIT ?2");
        q.Bind(text, limit);
        std::vector<std::string> out;
        while (q.Step())
            out.push_back(q.Text(0));
        return out;
    }
    std::vector<Device> Devices(const std::string& uid) override {
        Query q(s_, "SELECT aid, umid, bound_time FROM devices WHERE uid = ? ORDER BY bound_time");
        q.Bind(uid);
        std::vector<Device> out;
        while (q.Step())
            out.push_back({q.Text(0), q.Text(1), q.Int(2)});
        return out;
    }
    void SetFrozen(const std::string& uid, bool frozen) override {
        Query q(s_, "UPDATE accounts SET frozen = ? WHERE uid = ?");
        q.Bind(frozen ? 1 : 0, uid).Exec();
    }
    std::optional<Operator> FindOperator(const std::string& name) override {
        Query q(s_,
                "SELECT name, password_hash, created, failures, next_try_ms FROM operators WHERE name = ?");
        q.Bind(name);
        if (!q.Step()) return std::nullopt;
        return Operator{q.Text(0), q.Text(1), q.Int(2), static_cast<int>(q.Int(3)), q.Int(4)};
    }
    // Creates an operator or changes the password of an existing one. Either way the failure count
    // and the wait are cleared, whatever `op` holds in those fields; on a change the original
    // creation time stays.
    void PutOperator(const Operator& op) override {
        Query q(s_, "INSERT INTO operators (name, password_hash, created, failures, next_try_ms) "
                    "VALUES (?, ?, ?, 0, 0) ON CONFLICT (name) DO UPDATE SET "
                    "password_hash = excluded.password_hash, failures = 0, next_try_ms = 0");
        q.Bind(op.name, op.passwordHash, op.created).Exec();
    }
    void SetOperatorLockout(const std::string& name, int failures, int64_t nextTryMs) override {
        Query q(s_, "UPDATE operators SET failures = ?, next_try_ms = ? WHERE name = ?");
        q.Bind(failures, nextTryMs, name).Exec();
    }
    void AddAudit(const AuditEntry& e) override {
        Query q(s_, "INSERT INTO audit (time_ms, operator, address, action, detail) VALUES (?, ?, ?, ?, ?)");
        q.Bind(e.timeMs, e.operatorName, e.address, e.action, e.detail).Exec();
    }
    std::vector<AuditEntry> LatestAudit(int limit) override {
        Query q(s_,
                "SELECT id, time_ms, operator, address, action, detail FROM audit ORDER BY id DESC LIMIT ?");
        q.Bind(limit);
        std::vector<AuditEntry> out;
        while (q.Step())
            out.push_back({q.Int(0), q.Int(1), q.Text(2), q.Text(3), q.Text(4), q.Text(5)});
        return out;
    }
    // Stores the sample and drops samples of all processes older than keepSince; one taken exactly
    // at keepSince stays.
    void AddLiveSample(const LiveSample& l, int64_t keepSince) override {
        {
            Query q(s_,
                    "INSERT OR REPLACE INTO live_samples (process_id, time, sessions, logins, heartbeats, "
                    "money, db_p50_us, db_p99_us) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            q.Bind(l.processId, l.time, l.sessions, l.logins, l.heartbeats, l.money, l.dbP50Us, l.dbP99Us)
                .Exec();
        }
        Query q(s_, "DELETE FROM live_samples WHERE time < ?");
        q.Bind(keepSince).Exec();
    }
    std::vector<LiveSample> LiveSamplesSince(int64_t since) override {
        Query q(s_, "SELECT process_id, time, sessions, logins, heartbeats, money, db_p50_us, db_p99_us "
                    "FROM live_samples WHERE time >= ? ORDER BY process_id, time");
        q.Bind(since);
        std::vector<LiveSample> out;
        while (q.Step())
            out.push_back({q.Text(0), q.Int(1), q.Int(2), q.Int(3), q.Int(4), q.Int(5), q.Int(6), q.Int(7)});
        return out;
    }

    // The two limits use different units: `before` is compared with Unix times, `dayBefore` with
    // day numbers. For counters, substr from position 5 turns "day:12" into 12, compared as a
    // number, since as text "9" would sort after "12". The LIKE test is needed because "all" would
    // otherwise cast to 0 and be deleted.
    void PruneBefore(int64_t before, int64_t dayBefore) override {
        for (const char* sql : {"DELETE FROM ad_events WHERE time < ?", "DELETE FROM pushes WHERE time < ?",
                                "DELETE FROM user_status WHERE time < ?"}) {
            Query q(s_, sql);
            q.Bind(before).Exec();
        }
        {
            Query q(s_, "DELETE FROM user_events WHERE day < ?");
            q.Bind(dayBefore).Exec();
        }
        // Daily counters are named "day:N"; the all-time ones ("all") stay.
        Query q(s_,
                "DELETE FROM counters WHERE period LIKE 'day:%' AND CAST(substr(period, 5) AS INTEGER) < ?");
        q.Bind(dayBefore).Exec();
    }

private:
    SqliteStore& s_;
};

} // namespace

// Opens or creates the file, sets up the connection and brings the schema up to date, so a
// constructed store is ready for Run.
SqliteStore::SqliteStore(const std::filesystem::path& file, bool synchronousFull) {
    // A bare file name has an empty parent path, which create_directories must not be given.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // NOMUTEX turns off SQLite's own locking of the connection, so use from several threads relies
    // on mutex_.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // SQLite may hand back a handle even when opening fails. It has to be closed, after its
        // message was copied; closing a null handle does nothing.
        sqlite3_close(db_);
        throw std::runtime_error("sqlite: cannot open " + file.string() + ": " + why);
    }
    // Another process (the admin command) may hold the write lock for a moment.
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode = WAL");
    // In WAL mode, NORMAL may lose the latest commits on a power failure but keeps the file
    // consistent; FULL syncs the log at each commit.
    Exec(synchronousFull ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
    // The setting belongs to the connection and is ignored inside a transaction, so it must be
    // made here, before Migrate begins one.
    Exec("PRAGMA foreign_keys = ON");
    // The indexes of accounts and devices take random keys: with SQLite's default 2 MiB of pages
    // cached, most new accounts read their index pages back from the file. 64 MiB holds the hot
    // pages of some hundred thousand accounts.
    Exec("PRAGMA cache_size = -65536");
    Migrate();
}

SqliteStore::~SqliteStore() {
    // All statements must be finalized first: sqlite3_close refuses to close a connection that
    // still has any.
    for (auto& [sql, stmt] : statements_)
        sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

// Runs SQL without results, including scripts of several statements such as the migrations. The
// message is copied before SQLite's buffer is freed.
void SqliteStore::Exec(const char* sql) {
    char* err = nullptr;
    if (int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err); rc != SQLITE_OK) {
        std::string why = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw SqliteError(rc, "sqlite: " + why);
    }
}

// Prepares each SQL text on first use and keeps it until the store is destroyed. A failed prepare
// caches nothing, so the next call tries again.
sqlite3_stmt* SqliteStore::Statement(const char* sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        Fail(db_, "prepare");
    statements_.emplace(sql, stmt);
    return stmt;
}

int SqliteStore::LatestSchemaVersion() {
    return Migrations::Count();
}

int SqliteStore::SchemaVersion() {
    std::lock_guard lock(mutex_);
    Query q(*this, "SELECT MAX(version) FROM schema_version");
    // MAX over an empty table gives a single NULL row, which Int reads as 0.
    return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

void SqliteStore::Migrate() {
    Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, applied INTEGER NOT NULL)");
    // Takes the write lock before the version is read. If two processes start together, the second
    // waits and then sees the steps the first applied, instead of applying them again.
    Exec("BEGIN IMMEDIATE");
    try {
        int current = 0;
        {
            Query q(*this, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
            if (q.Step()) current = static_cast<int>(q.Int(0));
        }
        if (current > LatestSchemaVersion())
            throw std::runtime_error("database schema " + std::to_string(current) +
                                     " is newer than this server");
        // Step v leads from version v to v + 1: a database at 3 with 5 known runs steps 3 and 4
        // and records versions 4 and 5. All steps share one transaction, so a failure returns the
        // schema to where it began.
        for (int v = current; v < LatestSchemaVersion(); ++v) {
            Exec(Migrations::Sql(v, SqlDialect::Sqlite).c_str());
            Query q(*this, "INSERT INTO schema_version (version, applied) VALUES (?, strftime('%s', 'now'))");
            q.Bind(v + 1).Exec();
        }
        Exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteStore::Run(const std::function<void(StoreTx&)>& work) {
    // Only the thread that opened the group takes this path, and it already holds mutex_ through
    // groupLock_. Any other thread goes on to the lock below and waits for CommitGroup.
    if (groupOwner_.load() == std::this_thread::get_id()) {
        // Inside a group: this transaction is a savepoint, undone alone when it fails.
        // Prepared once: a savepoint per job is parsed anew by every sqlite3_exec.
        Query(*this, "SAVEPOINT job").Exec();
        try {
            SqliteTx tx(*this);
            work(tx);
            Query(*this, "RELEASE job").Exec();
        } catch (...) {
            NoteFailure(std::current_exception());
            // Autocommit is on only when no transaction is open, which tells a transaction that
            // SQLite ended from a job that merely failed.
            if (sqlite3_get_autocommit(db_)) {
                // SQLite ended the whole transaction (a full disk, an I/O error): the group's earlier
                // work is gone too, so the group fails; the rest of it still runs in a transaction.
                groupBroken_ = true;
                // Without a new transaction, the next job's savepoint would open one of its own,
                // and its RELEASE would commit that job although the group has failed.
                sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            } else {
                // ROLLBACK TO undoes the job but leaves the savepoint open; RELEASE then removes
                // it. Earlier jobs of the group are kept.
                sqlite3_exec(db_, "ROLLBACK TO job; RELEASE job", nullptr, nullptr, nullptr);
            }
            throw;
        }
        return;
    }
    std::lock_guard lock(mutex_);
    try {
        Exec("BEGIN IMMEDIATE");
        const int64_t before = sqlite3_total_changes64(db_);
        SqliteTx tx(*this);
        work(tx);
        Exec("COMMIT");
        // Only a commit that changed rows shows that writing works again; a read-only transaction
        // succeeds on a full disk too and must not clear the failure.
        if (sqlite3_total_changes64(db_) > before) SetFailure({});
    } catch (...) {
        NoteFailure(std::current_exception());
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Rethrows the exception to learn its type. Only a SqliteError with a storage code is remembered;
// others, such as a refused balance change, leave the state as it is.
void SqliteStore::NoteFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const SqliteError& e) {
        if (IsDatabaseFailure(e.code)) SetFailure(e.what());
    } catch (...) {
    }
}

void SqliteStore::SetFailure(std::string why) {
    // A lock of its own, so that WriteFailure can answer while a long transaction or group holds
    // mutex_.
    std::lock_guard lock(failureMutex_);
    failure_ = std::move(why);
}

std::string SqliteStore::WriteFailure() {
    std::lock_guard lock(failureMutex_);
    return failure_;
}

} // namespace Server

namespace Server {

// Opens the shared transaction and keeps mutex_ until CommitGroup, which must run on the same
// thread because it unlocks the mutex. The lock moves into groupLock_ only after BEGIN succeeded;
// if BEGIN throws, the local lock is released and no group is open.
void SqliteStore::BeginGroup() {
    std::unique_lock lock(mutex_);
    Exec("BEGIN IMMEDIATE");
    changesAtBegin_ = sqlite3_total_changes64(db_);
    groupLock_ = std::move(lock);
    groupOwner_ = std::this_thread::get_id();
    groupBroken_ = false;
}

// Ends the group; true means that all jobs that succeeded are stored. Until then a normal return
// from Run is not final: if job 2 of 3 makes SQLite end the transaction, job 1 is already lost,
// job 3 runs in the replacement transaction, and the rollback here discards that too and returns
// false.
bool SqliteStore::CommitGroup() {
    groupOwner_ = std::thread::id();
    bool ok = !groupBroken_;
    if (ok) {
        if (int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            ok = false;
            SetFailure(std::string("sqlite: commit: ") + sqlite3_errmsg(db_));
        } else if (sqlite3_total_changes64(db_) > changesAtBegin_) {
            SetFailure({});
        }
    }
    groupBroken_ = false;
    // Covers both a broken group and a COMMIT that failed with the transaction still open. If none
    // is open, the error from ROLLBACK is ignored.
    if (!ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // Comes last, as groupBroken_, changesAtBegin_ and the connection are used under this lock.
    groupLock_.unlock();
    return ok;
}

} // namespace Server
