/*
 * Fills a SQLite store in one transaction, imports its file into a new PostgreSQL database, reads
 * the rows back through PgStore, then runs the import again to see it refused. The SQLite store
 * lives in an inner scope, so it is destroyed before the import opens the same file. The
 * redemption outlives that scope because the id it gets from AddRedemption is the key for the
 * later checks.
 */
#include "ServerFixture.h"

#include "server/PgStore.h"
#include "server/PostgresImport.h"
#include "server/SqliteStore.h"
#include "support/PostgresServer.h"

namespace ServerTest {
namespace {

TEST(PostgresImportTest, ASqliteDatabaseMovesOverWholeAndOnlyIntoAnEmptyDatabase) {
    auto dir = MakeTempDir();
    std::string url;
    // An exception here fails the test with its own text, and FAIL returns at once, so the code
    // below can count on url being set.
    try {
        url = TestSupport::PostgresServer::Shared().NewDatabase();
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    Server::Redemption redemption;
    {
        Server::SqliteStore sqlite(dir / "old.db");
        sqlite.Transact([&](Server::StoreTx& tx) {
            Server::Account a;
            a.uid = "00000000000000cc";
            a.inviteCode = "CCCCCCCC";
            a.country = "DE";
            tx.CreateAccount(a);
            tx.BindDevice("aid", "umid", a.uid, 5);
            Server::SpecCoinRecord grant;
            grant.kind = "admin";
            grant.changeCents = 900;
            tx.ChangeSpecCoin(a.uid, grant);
            redemption.uid = a.uid;
            redemption.rowId = 1;
            redemption.coinsCents = 500;
            redemption.email = "it's@example.com"; // a quote survives the copy
            redemption.id = tx.AddRedemption(redemption);
            tx.AddCounter("redeem_limit_1_DE", "day:7", 1);
        });
    }
    std::string summary = Server::PostgresImport::Run(dir / "old.db", url);
    EXPECT_NE(summary.find("accounts\t1\n"), std::string::npos) << summary;

    Server::PgStore pg(url, 2);
    pg.Transact([&](Server::StoreTx& tx) {
        EXPECT_EQ(tx.DeviceAccount("aid", "umid"), "00000000000000cc");
        EXPECT_EQ(tx.FindAccount("00000000000000cc")->specCoinCents, 900);
        EXPECT_EQ(tx.LatestSpecCoinRecords("00000000000000cc", 5).size(), 1u);
        EXPECT_EQ(tx.FindRedemption(redemption.id)->email, "it's@example.com");
        EXPECT_EQ(tx.Counter("redeem_limit_1_DE", "day:7"), 1);
        // New rows are numbered past the copied ones.
        EXPECT_GT(tx.AddRedemption(redemption), redemption.id);
    });
    // The target now holds rows, so a second run must throw instead of adding to them.
    EXPECT_THROW(Server::PostgresImport::Run(dir / "old.db", url), std::runtime_error);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace ServerTest
