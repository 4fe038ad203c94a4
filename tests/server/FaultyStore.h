/*
 * Lets a test break one store operation in the middle of a handler's work, or count its calls,
 * without a running server. FaultyStore opens a transaction on the store it wraps and hands the
 * work a FaultyTx instead of the inner transaction. FaultyTx forwards the calls, and those that
 * pass through Check first are counted and can throw. The exception then leaves through the inner
 * store's Run, so the rollback a test sees is the real store's own. ServiceBench puts such a store
 * into a ServiceContext next to settings, tables, clock and metrics.
 */
#pragma once
// A store that fails on purpose: every call goes to the real store, except that the named
// operation throws inside the transaction, as a full disk or a lost connection would. It also
// counts the calls of the operations it can fail, to show what one message costs the store.
#include "ServerFixture.h"

#include "server/GameTables.h"
#include "server/Metrics.h"
#include "server/ServiceContext.h"
#include "server/SessionRegistry.h"
#include "server/SessionState.h"
#include "server/SqliteStore.h"
#include "server/Store.h"

#include "net/protocol/LoginRecords.h"
#include "net/protocol/SerializeUtil.h"

#include <map>
#include <stdexcept>
#include <string>

namespace ServerTest {

// Lives for one transaction. The counts belong to the FaultyStore and outlast it. To make a
// further operation fail or count, put a Check with the method's exact name before its forwarding
// line.
class FaultyTx final : public Server::StoreTx {
public:
    FaultyTx(Server::StoreTx& inner, const std::string& failAt, std::map<std::string, int>& calls)
        : in_(inner), failAt_(failAt), calls_(calls) {}

    // Passed on without Check, like nearly all the reads: FailAt with this name has no effect, and
    // Calls gives 0 for it.
    std::optional<std::string> DeviceAccount(const std::string& aid, const std::string& umid) override {
        return in_.DeviceAccount(aid, umid);
    }
    void BindDevice(const std::string& aid, const std::string& umid, const std::string& uid,
                    int64_t now) override {
        // Check stands before the forwarded call, so a failing operation writes nothing itself.
        // What the transaction wrote before it is left to the inner store to undo.
        Check("BindDevice");
        in_.BindDevice(aid, umid, uid, now);
    }
    std::optional<Server::Account> FindAccount(const std::string& uid) override {
        return in_.FindAccount(uid);
    }
    std::optional<std::string> AccountByInviteCode(const std::string& code) override {
        return in_.AccountByInviteCode(code);
    }
    bool UidExists(const std::string& uid) override { return in_.UidExists(uid); }
    void CreateAccount(const Server::Account& a) override {
        Check("CreateAccount");
        in_.CreateAccount(a);
    }
    void UpdateLogin(const Server::Account& a) override {
        Check("UpdateLogin");
        in_.UpdateLogin(a);
    }
    void SetPreferences(const std::string& uid, const std::string& json, int64_t dataVer) override {
        Check("SetPreferences");
        in_.SetPreferences(uid, json, dataVer);
    }
    void SetPersonal(const std::string& uid, const std::string& json) override {
        Check("SetPersonal");
        in_.SetPersonal(uid, json);
    }
    // A write without Check, so it can be neither failed nor counted; SetFrozen and
    // SetRedemptionReason are others.
    void SetGiftsSwitch(const std::string& uid, std::optional<bool> on) override {
        in_.SetGiftsSwitch(uid, on);
    }
    void SetCredit(const std::string& uid, int credit) override {
        Check("SetCredit");
        in_.SetCredit(uid, credit);
    }
    void SetInvitedBy(const std::string& uid, const std::string& inviter, int64_t now) override {
        Check("SetInvitedBy");
        in_.SetInvitedBy(uid, inviter, now);
    }
    void AddInvite(const std::string& inviterUid, int creditGained) override {
        Check("AddInvite");
        in_.AddInvite(inviterUid, creditGained);
    }
    int CountInvitesSince(const std::string& inviterUid, int64_t since) override {
        return in_.CountInvitesSince(inviterUid, since);
    }
    int64_t ChangeSpecCoin(const std::string& uid, const Server::SpecCoinRecord& record) override {
        // A failure here comes before the balance or a record has changed.
        Check("ChangeSpecCoin");
        return in_.ChangeSpecCoin(uid, record);
    }
    // The one read that goes through Check, so a test can also fail a transaction while it reads,
    // or count how often the records are fetched.
    std::vector<Server::SpecCoinRecord> LatestSpecCoinRecords(const std::string& uid, int limit) override {
        Check("LatestSpecCoinRecords");
        return in_.LatestSpecCoinRecords(uid, limit);
    }
    int CountSpecCoinRecords(const std::string& uid, const std::string& kind, int64_t day) override {
        return in_.CountSpecCoinRecords(uid, kind, day);
    }
    std::optional<Server::SpecCoinRecord> LastSpecCoinRecord(const std::string& uid,
                                                             const std::string& kind) override {
        return in_.LastSpecCoinRecord(uid, kind);
    }
    // When this fails the caller gets no id, because the row was not added.
    int64_t AddRedemption(const Server::Redemption& r) override {
        Check("AddRedemption");
        return in_.AddRedemption(r);
    }
    bool HasRedeemedRow(const std::string& uid, int rowId) override { return in_.HasRedeemedRow(uid, rowId); }
    std::vector<Server::Redemption> Redemptions(const std::string& uid) override {
        return in_.Redemptions(uid);
    }
    std::vector<Server::Redemption> AllRedemptions(std::optional<int> status) override {
        return in_.AllRedemptions(status);
    }
    std::optional<Server::Redemption> FindRedemption(int64_t id) override { return in_.FindRedemption(id); }
    void SetRedemptionStatus(int64_t id, int status) override {
        Check("SetRedemptionStatus");
        in_.SetRedemptionStatus(id, status);
    }
    int64_t Counter(const std::string& name, const std::string& period) override {
        return in_.Counter(name, period);
    }
    void AddCounter(const std::string& name, const std::string& period, int64_t count) override {
        Check("AddCounter");
        in_.AddCounter(name, period, count);
    }
    // Not counted, unlike AddCounter: a count of "AddCounter" says nothing about the names
    // claimed.
    bool ClaimCounterName(const std::string& uid, const std::string& name, int maxNames) override {
        return in_.ClaimCounterName(uid, name, maxNames);
    }
    bool AddUserEvent(const std::string& uid, int64_t day, const std::string& name, int times,
                      int maxNames) override {
        // Counted even when the inner store then refuses the name and returns false: the figures
        // are calls made, not rows written. SetUserStatus works the same way.
        Check("AddUserEvent");
        return in_.AddUserEvent(uid, day, name, times, maxNames);
    }
    std::vector<Server::UserEventCount> UserEvents(const std::string& uid, int64_t day) override {
        return in_.UserEvents(uid, day);
    }
    bool SetUserStatus(const std::string& uid, const std::string& name, const std::string& value, int64_t now,
                       int maxNames) override {
        Check("SetUserStatus");
        return in_.SetUserStatus(uid, name, value, now, maxNames);
    }
    std::optional<std::string> UserStatus(const std::string& uid, const std::string& name) override {
        return in_.UserStatus(uid, name);
    }
    void AddAdEvent(const std::string& uid, const std::string& kind, const std::string& json,
                    int64_t now) override {
        Check("AddAdEvent");
        in_.AddAdEvent(uid, kind, json, now);
    }
    int CountAdEvents(const std::string& uid) override { return in_.CountAdEvents(uid); }
    // keep has no default here. Code that holds a StoreTx& can leave it out, since default
    // arguments come from the type the call is made through.
    void AddPush(const std::string& uid, const std::string& type, const std::string& json, int64_t now,
                 int keep) override {
        Check("AddPush");
        in_.AddPush(uid, type, json, now, keep);
    }
    void ClearPushes(const std::string& uid, const std::vector<std::string>& types) override {
        Check("ClearPushes");
        in_.ClearPushes(uid, types);
    }
    int CountPushes(const std::string& uid) override { return in_.CountPushes(uid); }
    // From here down to PruneBefore the calls go straight through: the console's operations, the
    // live samples and the pruning can be neither failed nor counted.
    void SetRedemptionReason(int64_t id, const std::string& reason) override {
        in_.SetRedemptionReason(id, reason);
    }
    std::vector<std::string> SearchAccounts(const std::string& text, int limit) override {
        return in_.SearchAccounts(text, limit);
    }
    std::vector<Server::Device> Devices(const std::string& uid) override { return in_.Devices(uid); }
    void SetFrozen(const std::string& uid, bool frozen) override { in_.SetFrozen(uid, frozen); }
    std::optional<Server::Operator> FindOperator(const std::string& name) override {
        return in_.FindOperator(name);
    }
    void PutOperator(const Server::Operator& op) override { in_.PutOperator(op); }
    void SetOperatorLockout(const std::string& name, int failures, int64_t nextTryMs) override {
        in_.SetOperatorLockout(name, failures, nextTryMs);
    }
    void AddAudit(const Server::AuditEntry& entry) override { in_.AddAudit(entry); }
    std::vector<Server::AuditEntry> LatestAudit(int limit) override { return in_.LatestAudit(limit); }
    void AddLiveSample(const Server::LiveSample& sample, int64_t keepSince) override {
        in_.AddLiveSample(sample, keepSince);
    }
    std::vector<Server::LiveSample> LiveSamplesSince(int64_t since) override {
        return in_.LiveSamplesSince(since);
    }
    void PruneBefore(int64_t before, int64_t dayBefore) override { in_.PruneBefore(before, dayBefore); }

private:
    // Counts first and throws after, so a call that fails is counted too. The names are compared
    // as text: a misspelt name in FailAt throws nowhere, and the test would then run without its
    // failure.
    void Check(const char* operation) {
        ++calls_[operation];
        if (failAt_ == operation) throw std::runtime_error(std::string("injected failure in ") + operation);
    }

    Server::StoreTx& in_;
    // A copy, taken when the transaction begins.
    std::string failAt_;
    // A reference to the store's map, so the counts add up over its transactions.
    std::map<std::string, int>& calls_;
};

// Holds the real store by reference, so that store must outlive it. It adds no locking of its own:
// failAt_ and calls_ are plain members, meant for a test that works on one thread.
class FaultyStore final : public Server::Store {
public:
    explicit FaultyStore(Server::Store& inner) : inner_(inner) {}
    // The operation that throws from now on; empty for none.
    void FailAt(std::string operation) { failAt_ = std::move(operation); }
    // How often `operation` was called since the store was made.
    int Calls(const std::string& operation) const {
        // Looks up without operator[], which would add an entry and could not be used in a const
        // method. An operation not called yet gives 0.
        auto it = calls_.find(operation);
        return it == calls_.end() ? 0 : it->second;
    }

    // The wrapper is made inside the inner transaction and copies failAt_ there, so a new FailAt
    // applies from the next transaction and not to one under way. An exception from work is not
    // caught here: the inner store has to see it to roll back, and the caller gets whatever the
    // inner store lets out.
    void Run(const std::function<void(Server::StoreTx&)>& work) override {
        inner_.Run([&](Server::StoreTx& tx) {
            FaultyTx faulty(tx, failAt_, calls_);
            work(faulty);
        });
    }

private:
    Server::Store& inner_;
    std::string failAt_;
    std::map<std::string, int> calls_;
};

// A handler's world without a server: the test settings, a FaultyStore over a fresh SQLite file in
// `dir`, the test tables and a fake clock.
struct ServiceBench {
    // Members are built in the order of their declaration, whatever the order in this list:
    // settings comes before tables, which needs its tablesFile, and real before store, which wraps
    // it.
    explicit ServiceBench(const std::filesystem::path& dir)
        : settings(Server::ServerSettings::Parse(SettingsToml(dir), dir)), real(dir / "bench.db"),
          store(real), tables(Server::GameTables::LoadFile(settings.tablesFile)), clock(kStartMs),
          registry(10), ctx(settings, store, tables, clock, metrics, registry) {}

    // Stores `account` (default preferences unless it has its own) and gives its logged-in session.
    Server::SessionState Player(Server::Account account) {
        // An empty text is replaced by the default preferences in serialized form, so a handler
        // that parses the stored text finds a complete object.
        if (account.preferencesJson.empty())
            account.preferencesJson =
                ProjectApp::Protocol::SerializeUtil::SerializeObject(ProjectApp::Protocol::Preferences{});
        // Goes to real and not to store, so a FailAt("CreateAccount") already set does not hit the
        // preparation and Calls counts just what the handler does.
        real.Transact([&](Server::StoreTx& tx) { tx.CreateAccount(account); });
        // Filled in by hand: no login message is handled, so the tables and counters a login would
        // touch stay as they are.
        Server::SessionState session;
        session.loggedIn = true;
        session.uid = account.uid;
        return session;
    }

    Server::ServerSettings settings;
    // The same database that store wraps. A test can read it directly to see what was really
    // committed, past the injected failures and without raising the counts.
    Server::SqliteStore real;
    FaultyStore store;
    Server::GameTables tables;
    // Starts at kStartMs, so times and days in a test do not depend on the real date.
    Server::ManualClock clock;
    Server::Metrics metrics;
    Server::SessionRegistry registry;
    // Declared last because it is built from the members above. It is given store and not real, so
    // a handler that uses this context goes through the failing store.
    Server::ServiceContext ctx;
};

} // namespace ServerTest
