// The operator's console over HTTP, on each store: what it refuses (no session, no CSRF token, a
// status that would move back), what its answers carry (cookie flags, the content policy, escaped
// player text), freezing an account, the searches, the passwords and the live figures' quantiles.
#include "ServerFixture.h"

#include "server/Admin.h"
#include "server/Metrics.h"
#include "server/console/PasswordHash.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <map>
#include <regex>

namespace ServerTest {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;

// Port 0 lets the system pick a free port; Browser() reads the real one back through
// ConsolePort().
constexpr const char* kConsole = "[console]\nenabled = true\nport = 0\n";
// The spaces matter: a form body has to carry them as '+', which LogIn leaves to Plus.
constexpr const char* kPassword = "a long enough password";

// A browser's part: requests with the cookies the console set.
class ConsoleClient {
public:
    explicit ConsoleClient(uint16_t port) : port_(port) {}

    // Redirects are not followed, so a test sees the 303 itself and its Location.
    http::response<http::string_body> Get(const std::string& target) {
        return Send(http::verb::get, target, "");
    }
    http::response<http::string_body> Post(const std::string& target, const std::string& form) {
        return Send(http::verb::post, target, form);
    }
    // Logs in through the login page's own form; the session's CSRF token.
    std::string LogIn(const std::string& name, const std::string& password) {
        // The page comes first because its form holds the token the POST must repeat; Send also
        // keeps the cookies that came with it.
        auto page = Get("/login");
        // Just the spaces of the password are encoded. A name or password with '&', '=', '+' or
        // '%' would reach the server as something else.
        auto res = Post("/login", "csrf=" + Field(page.body(), "csrf") + "&name=" + name +
                                      "&password=" + Plus(password));
        // An empty string stands for a failed login, so callers assert that the token is not empty
        // before they use it.
        if (res.result() != http::status::see_other) return "";
        // Read from a page behind the login, so the token returned is the one this session's forms
        // carry, not the login form's.
        return Field(Get("/redemptions").body(), "csrf");
    }
    // Finds the first input whose value attribute directly follows its name, both in double
    // quotes, and gives "" if there is none. The value comes back as it stands in the HTML, with
    // entities left undecoded.
    static std::string Field(const std::string& html, const std::string& name) {
        std::smatch m;
        std::regex re("name=\"" + name + "\" value=\"([^\"]*)\"");
        return std::regex_search(html, m, re) ? m[1].str() : "";
    }
    // Name to value, without attributes. Send writes this map and sends it back with the next
    // request, so a client keeps its session from one call to the next.
    std::map<std::string, std::string> cookies;
    // Whole header values, attributes included, for tests that look at HttpOnly and the like.
    std::vector<std::string> setCookies; // of the latest answer

private:
    static std::string Plus(std::string text) {
        for (char& c : text)
            if (c == ' ') c = '+';
        return text;
    }
    // One connection and one blocking exchange per call; what lasts between calls is the cookie
    // map alone.
    http::response<http::string_body> Send(http::verb verb, const std::string& target,
                                           const std::string& body) {
        boost::asio::io_context ioc;
        beast::tcp_stream stream(ioc);
        stream.expires_after(std::chrono::seconds(10));
        stream.connect({boost::asio::ip::make_address("127.0.0.1"), port_});
        http::request<http::string_body> req{verb, target, 11};
        req.set(http::field::host, "127.0.0.1");
        std::string cookie;
        // Joins the pairs as a browser does: a=1 and b=2 become "a=1; b=2".
        for (const auto& [k, v] : cookies)
            cookie += (cookie.empty() ? "" : "; ") + k + "=" + v;
        if (!cookie.empty()) req.set(http::field::cookie, cookie);
        if (verb == http::verb::post) req.set(http::field::content_type, "application/x-www-form-urlencoded");
        req.body() = body;
        // Must follow the body, as it derives Content-Length from it.
        req.prepare_payload();
        http::write(stream, req);
        beast::flat_buffer buffer;
        http::response<http::string_body> res;
        http::read(stream, buffer, res);
        setCookies.clear();
        // Set-Cookie may occur several times in one answer, and a plain lookup by name would give
        // just the first.
        for (auto [it, end] = res.equal_range(http::field::set_cookie); it != end; ++it) {
            std::string text(it->value());
            setCookies.push_back(text);
            // For "k=v; Path=/" eq is 1 and semi is 3, so the value is the 1 character from index
            // 2. Without a ';' the length becomes huge and substr stops at the end of the text.
            auto eq = text.find('='), semi = text.find(';');
            std::string value = text.substr(eq + 1, semi - eq - 1);
            // Max-Age=0 is how a server deletes a cookie, so the client forgets it instead of
            // storing an empty value.
            if (text.find("Max-Age=0") != std::string::npos)
                cookies.erase(text.substr(0, eq));
            else
                cookies[text.substr(0, eq)] = value;
        }
        return res;
    }
    uint16_t port_;
};

class ConsoleTest : public ServerFixture {
protected:
    // The order counts: the base class makes the server, Restart brings it up again with the
    // console on, and the operator is then added to the store of that restarted server.
    void SetUp() override {
        ServerFixture::SetUp();
        Restart("", kConsole);
        Admin().SetOperator("olga", kPassword);
    }
    // Built anew at each call from the current server_, so it works on the store of the server
    // started last.
    Server::Admin Admin() { return Server::Admin(server_->GetStore(), *clock_, 0); }
    // A new client has no cookies, so two of them are two separate visitors.
    ConsoleClient Browser() { return ConsoleClient(server_->ConsolePort()); }
    // Reads the store itself, not a console page. The id must exist, since the result is
    // dereferenced unchecked.
    Server::Redemption Find(int64_t id) {
        return *server_->GetStore().Transact([&](Server::StoreTx& tx) { return tx.FindRedemption(id); });
    }
    // In cents; the account must exist.
    int64_t Balance(const std::string& uid) {
        return server_->GetStore()
            .Transact([&](Server::StoreTx& tx) { return tx.FindAccount(uid); })
            ->specCoinCents;
    }
    // The logged-in player `uid` of `c` asks for $5; the redemption's id.
    int64_t Redemption(TestClient& c, const std::string& uid,
                       const std::string& email = "player@example.com") {
        Admin().Grant(uid, 5);
        Json answer =
            c.Request("C2S_redeem_spec_coin", {{"amount", 5}, {"redeem_email", email}, {"type", "PP"}});
        EXPECT_EQ(answer.value("err", ""), "");
        // The last entry is taken for the new redemption; the tests here make one each through
        // this helper. 0 means that nothing was stored.
        auto all =
            server_->GetStore().Transact([](Server::StoreTx& tx) { return tx.AllRedemptions(std::nullopt); });
        return all.empty() ? 0 : all.back().id;
    }
};

TEST_F(ConsoleTest, OnlyAFormWithItsTokenChangesARedemptionAndAStatusMovesOnlyForward) {
    TestClient c(server_->PlainPort(), false);
    const std::string uid = c.Login("aid-console")["data"]["uid"];
    const int64_t id = Redemption(c, uid);
    auto browser = Browser();
    const std::string csrf = browser.LogIn("olga", kPassword);
    ASSERT_FALSE(csrf.empty());
    const std::string target = "/redemptions/status";
    // The action and the token are appended to this, as in "id=1&action=approve&csrf=...".
    const std::string form = "id=" + std::to_string(id) + "&action=";

    struct Refused {
        const char* what;
        std::string body;
    };
    // These are sent with olga's session cookies, so the token is the sole reason for the 403.
    const Refused refused[] = {{"no token", form + "approve"},
                               {"empty token", form + "approve&csrf="},
                               {"another token", form + "approve&csrf=" + std::string(64, 'a')}};
    for (const auto& r : refused) {
        EXPECT_EQ(browser.Post(target, r.body).result(), http::status::forbidden) << r.what;
        // The store is asked as well, because a 403 alone would not show that the row stayed
        // untouched.
        EXPECT_EQ(Find(id).status, 0) << r.what;
    }
    // The reverse case: a valid token, but from a client without the session's cookies.
    ConsoleClient stranger = Browser();
    EXPECT_EQ(stranger.Post(target, form + "approve&csrf=" + csrf).result(), http::status::forbidden);
    EXPECT_EQ(Find(id).status, 0);

    // Pending, then paid; after that neither a refund nor anything else moves it.
    EXPECT_EQ(browser.Post(target, form + "pending&csrf=" + csrf).result(), http::status::see_other);
    // As stored, 0 is a new redemption, 2 a pending one and 1 a paid one.
    EXPECT_EQ(Find(id).status, 2);
    browser.Post(target, form + "approve&csrf=" + csrf);
    EXPECT_EQ(Find(id).status, 1);
    // The first entry brings a second form field along, giving "action=reject&reason=late".
    // "approve" stands last because the audit check below expects it as the newest entry.
    for (const char* action : {"reject&reason=late", "violation", "pending", "approve"}) {
        browser.Post(target, form + action + "&csrf=" + csrf);
        EXPECT_EQ(Find(id).status, 1) << action;
        // The refusal is shown on the next page view, hence the GET after each POST.
        EXPECT_NE(browser.Get("/redemptions").body().find("final"), std::string::npos) << action;
    }
    // $5 granted less $5 redeemed is 0; a refund that slipped through would show here as 500.
    EXPECT_EQ(Balance(uid), 0);
    auto audit = server_->GetStore().Transact([](Server::StoreTx& tx) { return tx.LatestAudit(100); });
    // Stops the test before audit[0] is read from a list that is too short.
    ASSERT_GE(audit.size(), 3u);
    // Newest first, so this is the loop's last attempt: refused actions are recorded too, with the
    // operator's name and address.
    EXPECT_EQ(audit[0].action, "approve refused");
    EXPECT_EQ(audit[0].operatorName, "olga");
    EXPECT_EQ(audit[0].address, "127.0.0.1");
}

TEST_F(ConsoleTest, CookiesAndPagesAreLockedDownAndPlayerTextIsEscaped) {
    TestClient c(server_->PlainPort(), false);
    // The game's own check would refuse such an address; an older client or a hand-made row need not.
    const std::string uid = c.Login("aid-escape")["data"]["uid"];
    // Written straight into the store, with the five characters that HTML has to escape in the
    // address.
    server_->GetStore().Transact([&](Server::StoreTx& tx) {
        Server::Redemption r;
        r.uid = uid;
        r.rowId = 1;
        r.coinsCents = 500;
        r.country = "US";
        r.currency = "USD";
        r.email = "a\"<b>&'@example.com";
        tx.AddRedemption(r);
    });
    auto browser = Browser();
    auto first = browser.Get("/redemptions");
    EXPECT_EQ(first.result(), http::status::see_other);
    EXPECT_EQ(first[http::field::location], "/login");
    EXPECT_EQ(browser.Post("/logout", "").result(), http::status::forbidden);

    const std::string csrf = browser.LogIn("olga", kPassword);
    ASSERT_FALSE(csrf.empty());
    // Logs in by hand, because LogIn goes on to fetch /redemptions and Send replaces setCookies
    // with each answer. Here the login's own cookies are still there to look at.
    ConsoleClient again = Browser();
    again.Get("/login");
    again.Post("/login", "csrf=" + ConsoleClient::Field(again.Get("/login").body(), "csrf") +
                             "&name=olga&password=a+long+enough+password");
    ASSERT_EQ(again.setCookies.size(), 2u);
    // The pattern is anchored at both ends, so an extra or missing attribute fails as well as a
    // wrong one.
    EXPECT_TRUE(
        std::regex_search(again.setCookies[0],
                          std::regex("^pinvale_console=[0-9a-f]{64}; Path=/; HttpOnly; SameSite=Strict$")))
        << again.setCookies[0]; // no Secure on a plain listener: the browser would never send it

    // The player's row is looked up by its aid on the accounts page, so the address is searched
    // for there as well as in the queue.
    for (const char* page : {"/redemptions", "/accounts?q=aid-escape", "/audit", "/live", "/login"}) {
        auto res = browser.Get(page);
        EXPECT_EQ(res.result(), http::status::ok) << page;
        // Compares the start of the policy's text; further directives may follow.
        EXPECT_NE(std::string(res["Content-Security-Policy"]).find("default-src 'none'; script-src 'self'"),
                  std::string::npos)
            << page;
        EXPECT_EQ(res["X-Content-Type-Options"], "nosniff");
        EXPECT_EQ(res.body().find("<b>"), std::string::npos) << page;
    }
    const std::string queue = browser.Get("/redemptions").body();
    // The loop above would also pass if the address were left out altogether; this shows that it
    // is printed, in escaped form.
    EXPECT_NE(queue.find("a&quot;&lt;b&gt;&amp;&#39;@example.com"), std::string::npos);

    EXPECT_EQ(browser.Post("/logout", "csrf=" + csrf).result(), http::status::see_other);
    // With a session this page answered 200 in the loop above, so the 303 shows that the logout
    // took effect.
    EXPECT_EQ(browser.Get("/redemptions").result(), http::status::see_other);
}

TEST_F(ConsoleTest, AFrozenAccountsCardsAndRedemptionsAreRefused) {
    TestClient c(server_->PlainPort(), false);
    const std::string uid = c.Login("aid-frozen")["data"]["uid"];
    auto browser = Browser();
    const std::string csrf = browser.LogIn("olga", kPassword);
    // Switches the flag through the console's own form, so the tests below cover the operator's
    // path and not just the store's SetFrozen.
    auto freeze = [&](bool on) {
        EXPECT_EQ(
            browser.Post("/accounts/freeze", "uid=" + uid + "&frozen=" + (on ? "1" : "0") + "&csrf=" + csrf)
                .result(),
            http::status::see_other);
        clock_->Advance(2000);
    };
    const Json redeem = {{"amount", 5}, {"redeem_email", "p@example.com"}, {"type", "PP"}};

    freeze(true);
    EXPECT_NE(browser.Get("/accounts?q=" + uid).body().find(">frozen<"), std::string::npos);
    // A frozen account's card still gets a normal answer, with a change of 0, whereas the
    // redemption below gets an error text.
    Json card = c.Request("C2S_update_spec_coin", CardRequest(0.6, 0));
    EXPECT_FLOAT_EQ(card["data"]["change"].get<float>(), 0.0f);
    EXPECT_FLOAT_EQ(card["data"]["spec_coin"].get<float>(), 0.0f);
    freeze(false);
    // The same card pays once the account is thawed, so the freeze was what held it back and the
    // refusal did not use it up.
    EXPECT_FLOAT_EQ(c.Request("C2S_update_spec_coin", CardRequest(0.6, 0))["data"]["change"].get<float>(),
                    0.6f);

    Admin().Grant(uid, 10);
    freeze(true);
    EXPECT_EQ(c.Request("C2S_redeem_spec_coin", redeem).value("err", ""), "CONDITION NOT MET");
    // 60 cents from the card and $10 granted make 1060; the refused redemption took nothing. The
    // accepted one below takes 500 and leaves 560.
    EXPECT_EQ(Balance(uid), 1060);
    freeze(false);
    EXPECT_EQ(c.Request("C2S_redeem_spec_coin", redeem).value("err", ""), "");
    EXPECT_EQ(Balance(uid), 560);
}

TEST_F(ConsoleTest, AnAccountIsFoundByEachOfItsKeys) {
    TestClient c(server_->PlainPort(), false);
    Json login = c.Login("aid-search", "umid-search");
    const std::string uid = login["data"]["uid"];
    Redemption(c, uid, "found@example.com");
    // A second account, so that a search that returned everybody would fail.
    TestClient other(server_->PlainPort(), false);
    other.Login("aid-other");
    const std::string keys[] = {uid, "aid-search", "umid-search", login["data"]["invite_code"],
                                "found@example.com"};
    for (const auto& key : keys) {
        auto found =
            server_->GetStore().Transact([&](Server::StoreTx& tx) { return tx.SearchAccounts(key, 10); });
        // Compared with a list of one, which also rules out the same account listed twice.
        EXPECT_EQ(found, std::vector<std::string>{uid}) << key;
    }
    EXPECT_TRUE(server_->GetStore()
                    .Transact([](Server::StoreTx& tx) { return tx.SearchAccounts("nothing", 10); })
                    .empty());
    auto browser = Browser();
    browser.LogIn("olga", kPassword);
    const std::string page = browser.Get("/accounts?q=umid-search").body();
    // The $5 that Redemption granted has been spent again, hence $0.00.
    EXPECT_NE(page.find("id=\"balance\">$0.00<"), std::string::npos);
    EXPECT_NE(page.find("found@example.com"), std::string::npos);
}

TEST_F(ConsoleTest, LiveSamplesKeepTheirWindowAndRatesComeFromNeighbours) {
    auto& store = server_->GetStore();
    const int64_t t = clock_->NowSeconds();
    store.Transact([&](Server::StoreTx& tx) {
        // 100 seconds older than the limit passed with it, t - 7200, so it must be gone by the
        // time the samples are read.
        tx.AddLiveSample({"b", t - 7300, 1, 0, 0, 0, 0, 0}, t - 7200);
        // Sample "a" is taken twice, 10 seconds apart, which makes the rates below easy to check:
        // each is the difference of a running total divided by 10.
        tx.AddLiveSample({"a", t - 20, 3, 100, 1000, 10, 200, 900}, t - 7200);
        tx.AddLiveSample({"a", t - 10, 4, 150, 1600, 30, 300, 1200}, t - 7200);
    });
    auto samples = store.Transact([&](Server::StoreTx& tx) { return tx.LiveSamplesSince(0); });
    // This server's own samples aside.
    std::erase_if(samples, [](const Server::LiveSample& s) { return s.processId.size() > 1; });
    ASSERT_EQ(samples.size(), 2u) << "the sample older than the window stays";
    EXPECT_EQ(samples[1].heartbeats, 1600);

    auto browser = Browser();
    browser.LogIn("olga", kPassword);
    Json live = Json::parse(browser.Get("/live.json").body());
    Json a = live["processes"]["a"];
    // Sessions are a level, not a total: each sample gives a pair of its time and its value.
    EXPECT_EQ(a["sessions"],
              Json::parse("[[" + std::to_string(t - 20) + ",3],[" + std::to_string(t - 10) + ",4]]"));
    // Two samples give one rate, at index 0: (1600 - 1000) / 10 = 60 heartbeats a second. Logins
    // are (150 - 100) / 10 = 5 and money is (30 - 10) / 10 = 2.
    EXPECT_DOUBLE_EQ(a["heartbeats"][0][1].get<double>(), 60.0);
    EXPECT_DOUBLE_EQ(a["logins"][0][1].get<double>(), 5.0);
    EXPECT_DOUBLE_EQ(a["money"][0][1].get<double>(), 2.0);
    // Taken over from the sample as it is, so the second sample's value stands at index 1.
    EXPECT_EQ(a["db_p99_us"][1][1], 1200);
}

TEST(ConsolePasswordTest, HashesAreSaltedAndOnlyTheirPasswordMatches) {
    const std::string a = Server::PasswordHash::Make("operator password");
    const std::string b = Server::PasswordHash::Make("operator password");
    EXPECT_NE(a, b) << "no salt";
    // After the scheme and three numbers come 32 and 64 hex digits, that is 16 and 32 bytes.
    EXPECT_TRUE(std::regex_match(a, std::regex(R"(scrypt\$15\$8\$1\$[0-9a-f]{32}\$[0-9a-f]{64})"))) << a;
    EXPECT_TRUE(Server::PasswordHash::Check("operator password", a));
    // Both texts match although they differ, so Check has to work with the salt kept in the text
    // it is given.
    EXPECT_TRUE(Server::PasswordHash::Check("operator password", b));
    // Stored texts that must give false and not an exception: nothing, the bare password, one byte
    // cut off, another scheme's name (the 7 characters of "scrypt$" replaced) and a first number
    // of 40 in place of 15.
    const std::string damaged[] = {"", "operator password", a.substr(0, a.size() - 2),
                                   "sha256$" + a.substr(7), "scrypt$40$8$1$00$00"};
    EXPECT_FALSE(Server::PasswordHash::Check("operator passworD", a));
    for (const auto& d : damaged)
        EXPECT_FALSE(Server::PasswordHash::Check("operator password", d)) << d;
}

TEST(ConsoleMetricsTest, StoreTimeQuantilesComeFromTheTransactionsBetweenSnapshots) {
    Server::Metrics m;
    // Counted before the first snapshot, so these fast ones are to stay out of the quantiles.
    for (int i = 0; i < 98; ++i)
        m.ObserveStoreMicros(100);
    auto before = m.StoreTimeCounts();
    for (int i = 0; i < 98; ++i)
        m.ObserveStoreMicros(1000);
    // With these two, 100 transactions lie between the snapshots: 98 of 1000 and 2 of 50,000. The
    // median is a 1000, and the 99th of 100 is one of the slow ones.
    m.ObserveStoreMicros(50'000);
    m.ObserveStoreMicros(50'000);
    auto after = m.StoreTimeCounts();
    const int64_t p50 = Server::Metrics::StoreTimeQuantile(before, after, 0.5);
    const int64_t p99 = Server::Metrics::StoreTimeQuantile(before, after, 0.99);
    // Within the bucket's width (a factor of the square root of two).
    EXPECT_GE(p50, 707);
    // 1000 divided and multiplied by 1.414 gives 707 and 1414; 50,000 gives about 35,355 and
    // 70,711, rounded outwards below.
    EXPECT_LE(p50, 1414);
    EXPECT_GE(p99, 35'000);
    EXPECT_LE(p99, 71'000);
    // No transactions between the snapshots: the answer is 0.
    EXPECT_EQ(Server::Metrics::StoreTimeQuantile(after, after, 0.5), 0);
}

} // namespace
} // namespace ServerTest
