// The Store interface, the same cases against each store.
#include "ServerFixture.h"

#include "server/Migrations.h"
#include "server/PgStore.h"
#include "server/SqliteStore.h"
#include "support/PostgresServer.h"

#include <atomic>
#include <set>
#include <thread>

namespace ServerTest {
namespace {

// The parameter names the store. The cases work through the Store interface; just the schema
// version is asked of the concrete class, by way of schemaVersion_.
class EachStoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        try {
            // One shared Postgres server, but a new database for each test, so ids and counters
            // start afresh as they do in a new SQLite file.
            if (GetParam() == "postgres") url_ = TestSupport::PostgresServer::Shared().NewDatabase();
            Open();
        } catch (const std::exception& e) {
            FAIL() << "cannot open the " << GetParam() << " store: " << e.what();
        }
    }
    void TearDown() override {
        // Closes the store before its folder is deleted.
        store_.reset();
        std::filesystem::remove_all(dir_);
    }
    // Opens the store afresh on the same data.
    void Open() {
        // The old store is closed first, so that what the new one finds is what was really kept
        // and not something the old object still held.
        store_.reset();
        if (GetParam() == "postgres") {
            auto pg = std::make_unique<Server::PgStore>(url_, 8);
            // Takes the plain pointer before the move below. It stays valid because store_ then
            // owns the same object, and the next Open replaces both.
            schemaVersion_ = [s = pg.get()] { return s->SchemaVersion(); };
            store_ = std::move(pg);
        } else {
            auto sqlite = std::make_unique<Server::SqliteStore>(dir_ / "s.db");
            schemaVersion_ = [s = sqlite.get()] { return s->SchemaVersion(); };
            store_ = std::move(sqlite);
        }
    }
    // The invite code is the uid's first 8 characters, so two accounts in one test need uids that
    // differ there.
    static Server::Account NewAccount(const std::string& uid) {
        Server::Account a;
        a.uid = uid;
        a.inviteCode = uid.substr(0, 8);
        a.country = "US";
        return a;
    }

    std::filesystem::path dir_ = MakeTempDir();
    std::string url_;
    std::unique_ptr<Server::Store> store_;
    std::function<int()> schemaVersion_;
};

TEST_P(EachStoreTest, MigrationsApplyOnceAndTheBalanceCannotGoNegative) {
    ASSERT_TRUE(store_);
    // A new database has gone through the full list of migrations. After the second Open the
    // number must be the same, so none was applied twice.
    EXPECT_EQ(schemaVersion_(), Server::Migrations::Count());
    auto a = NewAccount("0123456789abcdef");
    store_->Transact([&](Server::StoreTx& tx) { tx.CreateAccount(a); });
    // One cent off a new account's empty balance is enough to go below zero.
    Server::SpecCoinRecord overdraw;
    overdraw.kind = "admin";
    overdraw.changeCents = -1;
    EXPECT_THROW(store_->Transact([&](Server::StoreTx& tx) { tx.ChangeSpecCoin(a.uid, overdraw); }),
                 std::runtime_error);
    // The failed transaction left nothing behind.
    store_->Transact([&](Server::StoreTx& tx) { EXPECT_TRUE(tx.LatestSpecCoinRecords(a.uid, 10).empty()); });
    Open();
    EXPECT_EQ(schemaVersion_(), Server::Migrations::Count());
    EXPECT_TRUE(store_->Transact([&](Server::StoreTx& tx) { return tx.UidExists(a.uid); }));
}

TEST_P(EachStoreTest, RecordsAndRedemptionsReadBackAsWritten) {
    ASSERT_TRUE(store_);
    auto a = NewAccount("00000000000000aa");
    // An optional flag: false must come back as false and not as unset.
    a.giftsSwitch = false;
    a.preferencesJson = R"({"level":3})";
    a.dataVer = 2;
    store_->Transact([&](Server::StoreTx& tx) {
        tx.CreateAccount(a);
        tx.BindDevice("aid", "umid", a.uid, 10);
        // Gives the rows 1, 2 and 1 with the ids 1, 2 and 3; two have status 0 and one has status
        // 1.
        for (int status : {0, 1, 0}) {
            Server::Redemption r;
            r.uid = a.uid;
            r.rowId = status + 1;
            r.time = 100;
            r.status = status;
            r.coinsCents = 500;
            r.country = "US";
            r.currency = "USD";
            r.email = "a@b.co";
            tx.AddRedemption(r);
        }
        // The same name and period twice: the counts add up to 5 in one counter. The event below
        // likewise becomes one entry of 2 + 1 = 3.
        tx.AddCounter("c", "day:1", 2);
        tx.AddCounter("c", "day:1", 3);
        tx.AddUserEvent(a.uid, 1, "tap", 2, 10);
        tx.AddUserEvent(a.uid, 1, "tap", 1, 10);
        tx.AddPush(a.uid, "daily", "{}", 1, 10);
        tx.AddPush(a.uid, "bonus", "{}", 1, 10);
        // Clears by type, so of the two pushes "bonus" is left.
        tx.ClearPushes(a.uid, {"daily"});
    });
    // A second transaction, so the values are read back after the first was committed.
    store_->Transact([&](Server::StoreTx& tx) {
        EXPECT_EQ(tx.DeviceAccount("aid", "umid"), a.uid);
        auto found = tx.FindAccount(a.uid);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->giftsSwitch, std::optional<bool>(false));
        EXPECT_EQ(found->preferencesJson, a.preferencesJson);
        EXPECT_EQ(found->dataVer, 2);
        EXPECT_EQ(tx.AllRedemptions(std::nullopt).size(), 3u);
        EXPECT_EQ(tx.AllRedemptions(0).size(), 2u);
        // The number relies on the database being new, with ids that start at 1.
        EXPECT_EQ(tx.Redemptions(a.uid).front().id, 3); // newest first
        EXPECT_TRUE(tx.HasRedeemedRow(a.uid, 2));
        EXPECT_EQ(tx.Counter("c", "day:1"), 5);
        // A counter that was not written reads as 0, not as an error.
        EXPECT_EQ(tx.Counter("c", "day:2"), 0);
        ASSERT_EQ(tx.UserEvents(a.uid, 1).size(), 1u);
        EXPECT_EQ(tx.UserEvents(a.uid, 1)[0].times, 3);
        EXPECT_EQ(tx.CountPushes(a.uid), 1);
    });
}

// Each transaction reads the account first and then changes it, as the handlers do: with
// several writers at once nothing may be lost and every record carries its own balance.
TEST_P(EachStoreTest, ConcurrentBalanceChangesAreAllKept) {
    ASSERT_TRUE(store_);
    auto a = NewAccount("00000000000000bb");
    store_->Transact([&](Server::StoreTx& tx) { tx.CreateAccount(a); });
    // 6 threads with 25 changes of one cent make 150.
    constexpr int kThreads = 6, kEach = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                store_->Transact([&](Server::StoreTx& tx) {
                    ASSERT_TRUE(tx.FindAccount(a.uid));
                    Server::SpecCoinRecord r;
                    r.kind = "card";
                    r.changeCents = 1;
                    tx.ChangeSpecCoin(a.uid, r);
                });
        });
    for (auto& t : threads)
        t.join();
    store_->Transact([&](Server::StoreTx& tx) {
        EXPECT_EQ(tx.FindAccount(a.uid)->specCoinCents, kThreads * kEach);
        // Balances that rise by one cent from 0 give the amounts 1 to 150, each once. Two writers
        // that started from the same balance would record the same amount, and the set would come
        // out smaller than 150.
        std::set<int64_t> amounts;
        for (const auto& r : tx.LatestSpecCoinRecords(a.uid, 1000))
            amounts.insert(r.amountCents);
        EXPECT_EQ(amounts.size(), size_t{kThreads * kEach});
    });
}

// A limit checked and counted in one transaction holds with many writers at once.
TEST_P(EachStoreTest, ALimitCheckedInTheTransactionIsNeverExceeded) {
    ASSERT_TRUE(store_);
    // 8 threads with 10 tries each make 80, twice the limit, so the limit is certain to be
    // reached.
    constexpr int kLimit = 40;
    std::atomic<int> granted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                bool ok = false;
                store_->Transact([&](Server::StoreTx& tx) {
                    // The check and the count share one transaction. Split in two, several writers
                    // could read 39 and each add one.
                    ok = tx.Counter("limit", "day:1") < kLimit;
                    if (ok) tx.AddCounter("limit", "day:1", 1);
                });
                // Raised after Transact has returned, so it counts grants that were committed.
                if (ok) ++granted;
            }
        });
    for (auto& t : threads)
        t.join();
    // Equal, not just at most: a lower number would mean grants refused while there was still
    // room.
    EXPECT_EQ(granted.load(), kLimit);
    EXPECT_EQ(store_->Transact([](Server::StoreTx& tx) { return tx.Counter("limit", "day:1"); }), kLimit);
}

// Reports are the client's own words: the names one account may fill are capped (status for all
// time, events per day), and old status rows go with the other reports.
TEST_P(EachStoreTest, ReportNamesPerAccountAreCappedAndOldStatusIsPruned) {
    auto a = NewAccount("0123456789abcdef");
    auto b = NewAccount("fedcba9876543210");
    store_->Transact([&](Server::StoreTx& tx) {
        tx.CreateAccount(a);
        tx.CreateAccount(b);
    });
    store_->Transact([&](Server::StoreTx& tx) {
        // The last argument is the number of names allowed, here 2; the time before it is what
        // PruneBefore later compares.
        EXPECT_TRUE(tx.SetUserStatus(a.uid, "level", "1", 100, 2));
        EXPECT_TRUE(tx.SetUserStatus(a.uid, "stage", "3", 100, 2));
        EXPECT_FALSE(tx.SetUserStatus(a.uid, "third", "x", 100, 2)); // a third name is refused
        EXPECT_TRUE(tx.SetUserStatus(a.uid, "level", "2", 5000, 2)); // a known name still updates
        EXPECT_TRUE(tx.SetUserStatus(b.uid, "third", "x", 100, 2));  // per account
        EXPECT_TRUE(tx.AddUserEvent(a.uid, 1, "tap", 1, 1));
        // The cap of 1 is on names, not on counts: "tap" is known already, so 4 is added to its 1.
        EXPECT_TRUE(tx.AddUserEvent(a.uid, 1, "tap", 4, 1));
        EXPECT_FALSE(tx.AddUserEvent(a.uid, 1, "swipe", 1, 1));
        EXPECT_TRUE(tx.AddUserEvent(a.uid, 2, "swipe", 1, 1)); // per day
    });
    store_->Transact([&](Server::StoreTx& tx) {
        EXPECT_EQ(tx.UserStatus(a.uid, "level"), std::optional<std::string>("2"));
        EXPECT_EQ(tx.UserStatus(a.uid, "third"), std::nullopt);
        ASSERT_EQ(tx.UserEvents(a.uid, 1).size(), 1u);
        EXPECT_EQ(tx.UserEvents(a.uid, 1)[0].times, 5);
        // The first limit is a time and the second a day. With day 0 the events of days 1 and 2
        // are not touched.
        tx.PruneBefore(1000, 0);
    });
    store_->Transact([&](Server::StoreTx& tx) {
        EXPECT_EQ(tx.UserStatus(a.uid, "stage"), std::nullopt); // set at 100, before 1000
        // First set at 100 but updated at 5000: the age counts from the last update.
        EXPECT_EQ(tx.UserStatus(a.uid, "level"), std::optional<std::string>("2"));
        EXPECT_TRUE(tx.SetUserStatus(a.uid, "third", "x", 5000, 2)); // its place is free again
    });
}

// Runs each case once per store, with the store's name as the ending of the test's name, so a
// failure shows which store it came from.
INSTANTIATE_TEST_SUITE_P(Stores, EachStoreTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace ServerTest
