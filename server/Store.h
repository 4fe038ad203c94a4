#pragma once
// Every read and write of persistent data goes through this interface; no SQL lives outside the
// store implementation. A handler runs its work as one transaction (Store::Transact), so that a
// money change and its records commit together or not at all. Transactions behave as if run one
// after another, also across server processes on one database; a store may run the work of a
// transaction again after a conflict, so the work sets everything it reports on each run.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Server {

struct Account {
    std::string uid;
    std::string inviteCode;
    std::string country;
    int64_t regTime = 0; // Unix seconds
    int loginCnt = 0;
    int loginDays = 0;
    int64_t lastLoginDay = -1; // server day number of the last login
    std::string verName;       // client version text of the last login
    int64_t specCoinCents = 0; // the PayPal balance in cents
    int credit = 0;
    int inviteCount = 0;
    int inviteCredit = 0;
    std::string invitedBy;              // uid of the inviter, empty when none
    std::optional<bool> giftsSwitch;    // per-account override of the setting
    std::string personalJson = "{}";    // the Personal record
    std::string preferencesJson = "{}"; // the Preferences record
    int64_t dataVer = 0;
    bool frozen = false; // an operator stopped its money requests
};

struct SpecCoinRecord {
    int64_t id = 0;
    int64_t timeMs = 0;
    std::string from;
    std::string kind; // "card", "redeem", "refund", "admin"
    int64_t changeCents = 0;
    int64_t amountCents = 0; // balance after the change
    int64_t day = 0;
};

struct Redemption {
    int64_t id = 0;
    std::string uid;
    int rowId = 0;
    int64_t time = 0; // Unix seconds
    int status = 0;   // 0 processing, 1 succeed, 2 pending, -1 violation, -2 failed
    int64_t coinsCents = 0;
    std::string country;
    std::string currency;
    std::string email;
    std::string reason; // an operator's words on a rejection, shown to the player
};

struct UserEventCount {
    std::string name;
    int times = 0;
};

// The operator's console.
struct Operator {
    std::string name;
    std::string passwordHash; // PasswordHash's text form: algorithm, parameters, salt, hash
    int64_t created = 0;      // Unix seconds
    int failures = 0;         // wrong passwords in a row
    int64_t nextTryMs = 0;    // no password is checked before this (server clock)
};

struct AuditEntry {
    int64_t id = 0;
    int64_t timeMs = 0;
    std::string operatorName;
    std::string address;
    std::string action;
    std::string detail;
};

// One server process's figures at one time; counters are totals since the process started.
struct LiveSample {
    std::string processId;
    int64_t time = 0; // Unix seconds
    int64_t sessions = 0;
    int64_t logins = 0;
    int64_t heartbeats = 0;
    int64_t money = 0; // card and redemption requests
    int64_t dbP50Us = 0;
    int64_t dbP99Us = 0;
};

struct Device {
    std::string aid;
    std::string umid;
    int64_t boundTime = 0;
};

// One transaction's view of the data. Methods throw on storage errors, which rolls the
// transaction back.
class StoreTx {
public:
    virtual ~StoreTx() = default;

    virtual std::optional<std::string> DeviceAccount(const std::string& aid, const std::string& umid) = 0;
    virtual void BindDevice(const std::string& aid, const std::string& umid, const std::string& uid,
                            int64_t now) = 0;
    virtual std::optional<Account> FindAccount(const std::string& uid) = 0;
    virtual std::optional<std::string> AccountByInviteCode(const std::string& code) = 0;
    virtual bool UidExists(const std::string& uid) = 0;
    virtual void CreateAccount(const Account& account) = 0;
    // Writes the login counters, country and version of `account`.
    virtual void UpdateLogin(const Account& account) = 0;
    virtual void SetPreferences(const std::string& uid, const std::string& json, int64_t dataVer) = 0;
    virtual void SetPersonal(const std::string& uid, const std::string& json) = 0;
    virtual void SetGiftsSwitch(const std::string& uid, std::optional<bool> on) = 0;
    virtual void SetCredit(const std::string& uid, int credit) = 0;
    virtual void SetInvitedBy(const std::string& uid, const std::string& inviter, int64_t now) = 0;
    virtual void AddInvite(const std::string& inviterUid, int creditGained) = 0;
    // Invitations that named `inviterUid` at or after `since` (Unix seconds).
    virtual int CountInvitesSince(const std::string& inviterUid, int64_t since) = 0;

    // Money: the balance and its record change together. The balance moves by `record.changeCents`
    // in the database itself (never set from an earlier read); a change that would take it below
    // zero throws. Returns the new balance, which is also the record's `amountCents`.
    virtual int64_t ChangeSpecCoin(const std::string& uid, const SpecCoinRecord& record) = 0;
    virtual std::vector<SpecCoinRecord> LatestSpecCoinRecords(const std::string& uid, int limit) = 0;
    virtual int CountSpecCoinRecords(const std::string& uid, const std::string& kind, int64_t day) = 0;
    virtual std::optional<SpecCoinRecord> LastSpecCoinRecord(const std::string& uid,
                                                             const std::string& kind) = 0;

    virtual int64_t AddRedemption(const Redemption& redemption) = 0;
    virtual bool HasRedeemedRow(const std::string& uid, int rowId) = 0;
    virtual std::vector<Redemption> Redemptions(const std::string& uid) = 0; // newest first
    virtual std::vector<Redemption> AllRedemptions(std::optional<int> status) = 0;
    virtual std::optional<Redemption> FindRedemption(int64_t id) = 0;
    virtual void SetRedemptionStatus(int64_t id, int status) = 0;
    virtual void SetRedemptionReason(int64_t id, const std::string& reason) = 0;

    virtual int64_t Counter(const std::string& name, const std::string& period) = 0;
    virtual void AddCounter(const std::string& name, const std::string& period, int64_t count) = 0;
    // Counter names are global, so one account could create names without end: true when `uid`
    // already uses `name` or uses fewer than `maxNames` names (the name is then recorded).
    virtual bool ClaimCounterName(const std::string& uid, const std::string& name, int maxNames) = 0;

    // Adds to the day's count of `name`; a name new for the account's day is stored only while the
    // day has fewer than `maxNames` names (false when it is refused).
    virtual bool AddUserEvent(const std::string& uid, int64_t day, const std::string& name, int times,
                              int maxNames) = 0;
    virtual std::vector<UserEventCount> UserEvents(const std::string& uid, int64_t day) = 0;
    // Keeps the latest value of `name`; a name new for the account is stored only while it has
    // fewer than `maxNames` names (false when it is refused).
    virtual bool SetUserStatus(const std::string& uid, const std::string& name, const std::string& value,
                               int64_t now, int maxNames) = 0;
    virtual std::optional<std::string> UserStatus(const std::string& uid, const std::string& name) = 0;
    virtual void AddAdEvent(const std::string& uid, const std::string& kind, const std::string& json,
                            int64_t now) = 0;
    virtual int CountAdEvents(const std::string& uid) = 0;
    // Stores a push and keeps only the account's latest `keep`.
    virtual void AddPush(const std::string& uid, const std::string& type, const std::string& json,
                         int64_t now, int keep) = 0;
    virtual void ClearPushes(const std::string& uid, const std::vector<std::string>& types) = 0;
    virtual int CountPushes(const std::string& uid) = 0;

    // Counts a login of `device` at `nowMs` unless `burst` were counted within the last `windowMs`;
    // then the milliseconds until the window frees. Used only when the store keeps login limits.
    virtual std::optional<int64_t> LoginAttempt(const std::string& /*device*/, int64_t /*nowMs*/,
                                                int /*burst*/, int64_t /*windowMs*/) {
        return std::nullopt;
    }
    // One session per account across server processes: makes `session` of this process the
    // holder of `uid`'s session row (taking it over from whichever process held it, live or dead)
    // and tells the other processes, delivered when the transaction commits. Returns the claim
    // number, which grows with each login of the account, so a late notice of an older login never
    // closes a newer session. A store that serves one process keeps no row and returns 0.
    virtual int64_t ClaimSession(const std::string& /*uid*/, uint64_t /*session*/, int64_t /*now*/) {
        return 0;
    }
    // False when `uid`'s session row names another session than `session` of this process: a later
    // login elsewhere took the account, even if its notice never arrived here.
    virtual bool HoldsSession(const std::string& /*uid*/, uint64_t /*session*/) { return true; }
    // The process (its token) that holds `uid`'s session row and since when (Unix seconds), for the
    // console; none where the store keeps no rows.
    virtual std::optional<std::pair<std::string, int64_t>> SessionHolder(const std::string& /*uid*/) {
        return std::nullopt;
    }
    // For the handlers that move money: throws SessionMoved (undoing the transaction) unless
    // `session` still holds `uid`'s session row.
    void RequireSession(const std::string& uid, uint64_t session);

    // The operator's console. SearchAccounts: the accounts whose uid, device id (aid or umid),
    // invite code or a redemption's e-mail equals `text`, at most `limit`.
    virtual std::vector<std::string> SearchAccounts(const std::string& text, int limit) = 0;
    virtual std::vector<Device> Devices(const std::string& uid) = 0;
    virtual void SetFrozen(const std::string& uid, bool frozen) = 0;
    virtual std::optional<Operator> FindOperator(const std::string& name) = 0;
    // Adds the operator or sets a new password (which also lifts a lockout).
    virtual void PutOperator(const Operator& op) = 0;
    virtual void SetOperatorLockout(const std::string& name, int failures, int64_t nextTryMs) = 0;
    virtual void AddAudit(const AuditEntry& entry) = 0;
    virtual std::vector<AuditEntry> LatestAudit(int limit) = 0; // newest first
    // Writes a sample and drops every process's samples older than `keepSince`.
    virtual void AddLiveSample(const LiveSample& sample, int64_t keepSince) = 0;
    virtual std::vector<LiveSample> LiveSamplesSince(int64_t since) = 0; // by process, then time

    // Retention: drops ad events and pushes stored before `before` (Unix seconds), and user events
    // and daily counters of days before `dayBefore`.
    virtual void PruneBefore(int64_t before, int64_t dayBefore) = 0;
};

// The database cannot be reached just now; nothing of the transaction was committed.
class StoreUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A later login elsewhere holds the account's session row: this session may no longer act for it.
class SessionMoved : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline void StoreTx::RequireSession(const std::string& uid, uint64_t session) {
    if (!HoldsSession(uid, session)) throw SessionMoved("session row of " + uid + " moved");
}

class Store {
public:
    virtual ~Store() = default;

    // Runs `work` as one transaction: committed when it returns, rolled back when it throws (the
    // exception goes on to the caller).
    virtual void Run(const std::function<void(StoreTx&)>& work) = 0;

    // True when the login burst per device is kept in the database (several processes share it);
    // otherwise each process keeps it in memory.
    virtual bool KeepsLoginLimits() const { return false; }
    // How many transactions can usefully run at once (the writer threads to give it).
    virtual int Concurrency() const { return 1; }
    // Calls `onLogin(uid, claim)` (on a thread of the store's) for each login announced by another
    // server process. Notices sent while the store could not listen are lost, so each time it
    // starts listening again it reads the session rows of the accounts `heldHere()` names and
    // calls `onLogin` with their claims: whatever logged in meanwhile is caught up. Stores that
    // serve one process never call either.
    using LoginNotice = std::function<void(const std::string& uid, int64_t claim)>;
    virtual void WatchLogins(LoginNotice /*onLogin*/,
                             std::function<std::vector<std::string>()> /*heldHere*/) {}

    // Group commit, for the writer thread: between BeginGroup and CommitGroup every Run of the
    // calling thread is a part of one outer transaction that can fail alone, and the group pays one
    // disk flush. CommitGroup is false when the group was rolled back (nothing of it is stored).
    virtual void BeginGroup() {}
    virtual bool CommitGroup() { return true; }
    // A preferences batch in one statement, for a store where a transaction costs round trips:
    // merges the keys of `batchJson` (a JSON object) into `uid`'s stored record and sets `dataVer`,
    // only while the stored version is below `dataVer` and the merged record fits in `maxBytes`.
    // False when it stored nothing (a stale batch, a record too large, a failed statement, or a
    // store without such a statement): the caller then decides in a transaction of its own.
    virtual bool MergePreferences(const std::string& /*uid*/, const std::string& /*batchJson*/,
                                  int64_t /*dataVer*/, size_t /*maxBytes*/) {
        return false;
    }
    // While writes fail for a cause outside the transactions (a full disk, an I/O error): the
    // database's own words for it; empty once a write went through again. Any thread may ask.
    virtual std::string WriteFailure() { return {}; }

    template <typename F> auto Transact(F&& work) -> decltype(work(std::declval<StoreTx&>())) {
        using R = decltype(work(std::declval<StoreTx&>()));
        if constexpr (std::is_void_v<R>) {
            Run([&](StoreTx& tx) { work(tx); });
        } else {
            std::optional<R> result;
            Run([&](StoreTx& tx) { result.emplace(work(tx)); });
            return std::move(*result);
        }
    }
};

} // namespace Server
