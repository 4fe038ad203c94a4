/*
 * Runs logins against a live server and checks the answers: the account handed out, login
 * counters, burst delay, refusals, the way game tables reach the client, and the closing of an
 * older session. Each test opens clients through Plain() or Tls(), sends a login and compares the
 * JSON it gets. Tests move clock_ by hand, so days and delays come out exact. A uid taken from a
 * first login is sent back in later ones to return to the same account. The settings test at the
 * end needs no server and calls the parser directly.
 */
#include "ServerFixture.h"

#include "server/ServerSettings.h"

#include "net/protocol/AESEncryptUtil.h"
#include "net/protocol/ZlibHelper.h"

#include <regex>

namespace ServerTest {
namespace {

namespace P = ProjectApp::Protocol;

class LoginTest : public ServerFixture {
protected:
    // The port is read from server_ on every call, so clients made after a Restart() reach the new
    // server.
    TestClient Plain() { return TestClient(server_->PlainPort(), false); }
    TestClient Tls() { return TestClient(server_->TlsPort(), true, dir_ / "tls/server.crt"); }
};

TEST_F(LoginTest, NewAccountSameDeviceAndNextServerDay) {
    auto c = Plain();
    Json first = c.Login("aid-1");
    ASSERT_EQ(first["type"], "S2C_reg_login");
    EXPECT_TRUE(first.value("err", "").empty());
    const Json& d = first["data"];
    std::string uid = d["uid"];
    // regex_match must cover the whole string, so a uid longer than 16 digits fails too.
    EXPECT_TRUE(std::regex_match(uid, std::regex("[0-9a-f]{16}")));
    EXPECT_EQ(d["invite_code"].get<std::string>().size(), 8u);
    EXPECT_EQ(d["login_cnt"], 1);
    EXPECT_EQ(d["login_days"], 1);
    // The clock counts milliseconds while the protocol carries whole seconds.
    EXPECT_EQ(d["now"], kStartMs / 1000);
    EXPECT_EQ(d["reg_time"], kStartMs / 1000);
    EXPECT_EQ(d["ip_country"], "US");
    EXPECT_EQ(d["preferences"]["level"], 1);
    EXPECT_EQ(d["preferences"]["coin"], 500);
    EXPECT_EQ(d["basic"]["SPEC_COIN"]["PP"], 0);
    EXPECT_TRUE(d["basic"]["gifts_switch"].get<bool>());
    EXPECT_TRUE(d["extra_fields"]["SPEC_COINs"]["PP"].is_array());
    EXPECT_EQ(d["extra_fields"]["invite"]["code"], d["invite_code"]);
    EXPECT_TRUE(d["conf"].is_object()); // the client sent no hash
    EXPECT_FALSE(d["conf_hash"].get<std::string>().empty());

    // A second login with the clock unmoved: the login count rises to 2 while the day count stays
    // at 1.
    auto again = Plain().Login("aid-1", "umid", uid, {{"conf_hash", d["conf_hash"]}});
    EXPECT_EQ(again["data"]["uid"], uid);
    EXPECT_EQ(again["data"]["login_cnt"], 2);
    EXPECT_EQ(again["data"]["login_days"], 1);
    EXPECT_TRUE(again["data"]["conf"].is_null()); // hash matched: the client keeps its copy

    // Exactly one day ahead is the next server day whatever hour the clock started at, so
    // login_days goes from 1 to 2.
    clock_->Advance(24LL * 3600 * 1000);
    auto nextDay = Plain().Login("aid-1", "umid", uid);
    EXPECT_EQ(nextDay["data"]["login_cnt"], 3);
    EXPECT_EQ(nextDay["data"]["login_days"], 2);
}

TEST_F(LoginTest, ForgedUidFromAnotherDeviceDoesNotTakeTheAccount) {
    std::string victim = Plain().Login("aid-victim")["data"]["uid"];
    // A uid that belongs to another device is not an error: the caller gets an account of its own,
    // with a login count of 1.
    Json forged = Plain().Login("aid-thief", "umid", victim);
    EXPECT_NE(forged["data"]["uid"], victim);
    EXPECT_EQ(forged["data"]["login_cnt"], 1);
    auto back = Plain().Login("aid-victim", "umid", victim);
    EXPECT_EQ(back["data"]["uid"], victim);
    // The count is 2, not 3, so the attempt from the other device was not booked on this account.
    EXPECT_EQ(back["data"]["login_cnt"], 2);
}

TEST_F(LoginTest, BurstLimitAsksToDelay) {
    auto c = Plain();
    for (int i = 0; i < 5; ++i) {
        // The clock moves before each login, so the sixth one below comes at the same instant as
        // the fifth.
        clock_->Advance(1000);
        ASSERT_TRUE(c.Login("aid-burst").value("err", "").empty()) << i;
    }
    Json limited = c.Login("aid-burst");
    EXPECT_EQ(limited["err"], "RELOGIN MUST DELAY");
    double wait = limited["data"]["must_delay"];
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, 10);
    // Another device is not affected.
    EXPECT_TRUE(c.Login("aid-other").value("err", "").empty());
    // must_delay is in seconds and the clock in milliseconds: a wait of 2.5 advances it by 2500.
    // Waiting exactly as long as told has to be enough.
    clock_->Advance(static_cast<int64_t>(wait * 1000));
    EXPECT_TRUE(c.Login("aid-burst").value("err", "").empty());
}

TEST_F(LoginTest, MustUpdateAndWrongPackageLeaveTheSessionUnlogined) {
    auto c = Plain();
    EXPECT_EQ(c.Login("aid-old", "umid", "", {{"ver_code", 3}})["err"], "MUST UPDATE");
    // A refused login leaves the connection open, so the same client can still ask and is told it
    // has no session.
    Json beat = c.Request("C2S_heartbeat", nullptr);
    EXPECT_EQ(beat["type"], "S2C_unlogined");
    EXPECT_EQ(beat["err"], "UNLOGINED");
    EXPECT_EQ(c.Login("aid-old", "umid", "", {{"pg", "com.example.other"}})["err"], "BAD PACKAGE");
    EXPECT_EQ(c.Request("C2S_heartbeat", nullptr)["type"], "S2C_unlogined");
}

TEST_F(LoginTest, PlainListenerLinksTheDownloadOfTheTables) {
    auto c = Plain();
    Json d = c.Login("aid-plain")["data"];
    std::string url = d["game_settings_url"];
    std::string expected = "http://127.0.0.1:" + std::to_string(server_->PlainPort()) + "/game_settings/";
    // rfind with position 0 can match only at the start, which makes this a "starts with" check.
    ASSERT_EQ(url.rfind(expected, 0), 0u) << url;
    EXPECT_TRUE(d["game_settings_info"].is_null());
    // Http takes a port and a path, so scheme, host and port are cut off the link.
    auto [status, body] = Http(server_->PlainPort(), url.substr(url.find("/game_settings/")));
    ASSERT_EQ(status, 200);
    // On this listener the download is encrypted and Base64 coded, so it must be decrypted before
    // it parses as JSON.
    Json tables = Json::parse(P::AESEncryptUtil::DecryptFromBase64(body));
    EXPECT_EQ(tables["gpCard2"].size(), 3u);
    EXPECT_EQ(Http(server_->PlainPort(), "/game_settings/19990101.json").first, 404);

    // Text frames are not this listener's kind.
    c.SendText(R"({"type":"C2S_heartbeat","data":null})");
    // 1003 is the WebSocket close code for a kind of data the endpoint does not accept.
    EXPECT_EQ(c.WaitClose(), 1003);
}

TEST_F(LoginTest, TlsListenerSendsTheTablesInlineUnlessTheHashMatches) {
    auto c = Tls();
    Json d = c.Login("aid-tls")["data"];
    const Json& info = d["game_settings_info"];
    ASSERT_TRUE(info.is_object());
    EXPECT_TRUE(d["game_settings_url"].is_null());
    std::string text = P::ZlibHelper::DecompressString(info["zip"].get<std::string>());
    EXPECT_EQ(Json::parse(text)["gpCard2"].size(), 3u);
    EXPECT_EQ(info["cur_ver"], 1);

    // The client names the hash of the tables it holds. The server repeats the hash and leaves the
    // zip empty, so the tables are not sent again.
    Json same = c.Login("aid-tls", "umid", d["uid"],
                        {{"game_settings_info", {{"hash", info["hash"]}, {"zip", true}}}});
    EXPECT_EQ(same["data"]["game_settings_info"]["hash"], info["hash"]);
    EXPECT_EQ(same["data"]["game_settings_info"]["zip"], "");

    EXPECT_EQ(c.Request("C2S_heartbeat", nullptr)["data"]["time"], kStartMs / 1000);
    // The literal is split because a hex escape takes in all hex digits that follow: unsplit, \x05
    // would run on into "abcde0123...". The frame is binary, which this listener refuses as the
    // plain one refuses text.
    c.SendBinary("\x05"
                 "abcde0123456789abcdef");
    EXPECT_EQ(c.WaitClose(), 1003);
}

TEST_F(LoginTest, ANewLoginOfTheAccountClosesTheOlderSession) {
    auto first = Plain();
    std::string uid = first.Login("aid-twice")["data"]["uid"];
    auto second = Plain();
    EXPECT_EQ(second.Login("aid-twice", "umid", uid)["data"]["uid"], uid);
    // 1000 is the WebSocket code for a normal closure. The older client sent nothing to cause it;
    // the second login did.
    EXPECT_EQ(first.WaitClose(), 1000);
    EXPECT_EQ(second.Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
}

TEST_F(LoginTest, DaysTurnAtMidnightOfTheServerTimeZone) {
    Restart("server_timezone = \"UTC+08:00\"");
    // Integer division drops the time of day, which leaves midnight UTC in seconds.
    const int64_t dayStartUtc = (kStartMs / 1000 / 86400) * 86400;
    // 15:59 UTC plus 8 hours is 23:59 local. Had the server counted UTC days, both logins would
    // fall on one day and login_days would stay at 1.
    clock_->Set((dayStartUtc + 15 * 3600 + 59 * 60) * 1000); // 23:59 at UTC+8
    std::string uid = Plain().Login("aid-tz")["data"]["uid"];
    clock_->Advance(2 * 60 * 1000); // 00:01 the next local day, still the same UTC day
    EXPECT_EQ(Plain().Login("aid-tz", "umid", uid)["data"]["login_days"], 2);
}

// Each case spoils one setting in a text that is otherwise the usual one; the error must carry the
// full key, so an operator can find the line.
TEST(SettingsTest, BadSettingsNameTheirKey) {
    const std::string base = SettingsToml("/tmp/unused");
    const std::pair<std::string, std::string> cases[] = {
        {"aes_key = \"short\"", "game.aes_key"},
        {"server_timezone = \"Mars/Olympus\"", "game.server_timezone"},
        {"login_burst = 0", "game.login_burst"},
        {"tables_version = \"../etc\"", "game.tables_version"},
        {"invite_rewards_per_day = 0", "game.invite_rewards_per_day"},
        {"new_accounts_per_address = -3", "game.new_accounts_per_address"},
    };
    for (const auto& [line, key] : cases) {
        std::string text = base;
        std::string name = line.substr(0, line.find(' '));
        // Replace the line of that key when the base has one, else add it to [game].
        auto at = text.find("\n" + name + " =");
        // Erases from the start of the line through its own newline. TOML forbids a key defined
        // twice, so leaving the old line in would raise a different error from the one under test.
        if (at != std::string::npos) text.erase(at + 1, text.find('\n', at + 1) - at);
        // Seven characters are "[game]" and its newline, so the new line becomes the first of that
        // table.
        text.insert(text.find("[game]") + 7, line + "\n");
        try {
            Server::ServerSettings::Parse(text, "/tmp");
            // Reached only when the parser accepted the bad value.
            ADD_FAILURE() << line;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
        }
    }
    // The sign applies to the minutes as well: -(18000 + 1800) is -19800 seconds.
    EXPECT_EQ(Server::ParseTimezoneOffset("-05:30"), -(5 * 3600 + 30 * 60));
    EXPECT_EQ(Server::ParseTimezoneOffset("UTC"), 0);
}

} // namespace
} // namespace ServerTest
