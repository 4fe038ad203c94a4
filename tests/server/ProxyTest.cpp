// Behind a load balancer: the player's own address from a PROXY header or the forwarding headers
// of a trusted proxy, never from anyone else; and a drained server sends its players elsewhere.
#include "ServerFixture.h"

#include "server/ClientAddress.h"

#include <boost/beast/http/fields.hpp>
#include <thread>

namespace ServerTest {
namespace {

namespace http = boost::beast::http;
using Server::ParseProxyHeader;
using Server::ProxyHeader;

ProxyHeader Parse(std::string_view bytes) {
    return ParseProxyHeader({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::string V2(std::uint8_t command, std::uint8_t family, std::string addresses) {
    std::string h("\r\n\r\n\0\r\nQUIT\n", 12);
    h += static_cast<char>(0x20 | command);
    h += static_cast<char>(family);
    h += static_cast<char>(addresses.size() >> 8);
    h += static_cast<char>(addresses.size() & 0xFF);
    return h + addresses;
}

TEST(ProxyHeaderTest, VersionsOneAndTwoNameTheClientOrNothing) {
    const std::string v4Addresses("\xCB\x00\x71\x09\x0A\x00\x00\x01\x12\x67\x00\x50", 12);
    std::string v6Addresses(36, '\0');
    v6Addresses[0] = '\x20', v6Addresses[1] = '\x01', v6Addresses[2] = '\x0d', v6Addresses[3] = '\xb8';
    v6Addresses[15] = '\x07';
    struct Case {
        std::string bytes;
        ProxyHeader::State state;
        std::optional<std::string> source;
    } cases[] = {
        {"PROXY TCP4 203.0.113.9 10.0.0.1 4711 80\r\nGET", ProxyHeader::State::Done, "203.0.113.9"},
        {"PROXY TCP6 2001:db8::7 ::1 4711 80\r\n", ProxyHeader::State::Done, "2001:db8::7"},
        {"PROXY UNKNOWN\r\n", ProxyHeader::State::Done, std::nullopt},
        {"PROXY TCP4 203.0.113.9 10.0.0.1 47", ProxyHeader::State::NeedMore, std::nullopt},
        {"PROXY TCP4 2001:db8::7 10.0.0.1 4711 80\r\n", ProxyHeader::State::Bad, std::nullopt},
        {"PROXY TCP4 nonsense\r\n", ProxyHeader::State::Bad, std::nullopt},
        {"PROXY " + std::string(120, 'x'), ProxyHeader::State::Bad, std::nullopt},
        {"GET /8006/ HTTP/1.1\r\n", ProxyHeader::State::Bad, std::nullopt},
        {V2(1, 0x11, v4Addresses), ProxyHeader::State::Done, "203.0.113.9"},
        {V2(1, 0x21, v6Addresses), ProxyHeader::State::Done, "2001:db8::7"},
        {V2(0, 0x00, ""), ProxyHeader::State::Done, std::nullopt}, // LOCAL: the balancer's own check
        {V2(1, 0x11, v4Addresses).substr(0, 20), ProxyHeader::State::NeedMore, std::nullopt},
        {std::string("\r\n\r\n\0\r\nQUIX\n", 12), ProxyHeader::State::Bad, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        ProxyHeader h = Parse(c.bytes);
        EXPECT_EQ(h.state, c.state);
        EXPECT_EQ(h.source, c.source);
        if (h.state == ProxyHeader::State::Done && c.bytes.rfind("PROXY TCP4 203", 0) == 0) {
            EXPECT_EQ(h.length, c.bytes.find("\r\n") + 2); // nothing of the request after it
        }
    }
}

TEST(ForwardedClientTest, OnlyATrustedPeerNamesTheClient) {
    const Server::TrustedProxies trusted({"10.0.0.0/8", "::1"});
    struct Case {
        const char* peer;
        std::vector<std::pair<const char*, const char*>> headers;
        std::optional<std::string> client;
    } cases[] = {
        {"10.0.0.5", {{"X-Forwarded-For", "203.0.113.9"}}, "203.0.113.9"},
        {"10.0.0.5", {{"X-Forwarded-For", "203.0.113.9, 10.0.0.6"}}, "203.0.113.9"},
        // A client's own forged entry stands left of what the balancer added: it is not believed.
        {"10.0.0.5", {{"X-Forwarded-For", "6.6.6.6, 203.0.113.9"}}, "203.0.113.9"},
        {"10.0.0.5", {{"X-Forwarded-For", "6.6.6.6"}, {"X-Forwarded-For", "203.0.113.9"}}, "203.0.113.9"},
        {"10.0.0.5", {{"Forwarded", "for=\"[2001:db8::7]:4711\";proto=https"}}, "2001:db8::7"},
        {"10.0.0.5", {{"Forwarded", "for=6.6.6.6, for=203.0.113.9"}}, "203.0.113.9"},
        {"10.0.0.5", {{"X-Forwarded-For", "203.0.113.9:4711"}}, "203.0.113.9"},
        {"10.0.0.5", {{"X-Forwarded-For", "unknown"}}, std::nullopt},
        {"10.0.0.5", {{"X-Forwarded-For", "10.0.0.7"}}, "10.0.0.7"},
        {"10.0.0.5", {}, std::nullopt},
        {"203.0.113.50", {{"X-Forwarded-For", "1.2.3.4"}}, std::nullopt}, // untrusted peer
        {"::1", {{"X-Forwarded-For", "::ffff:203.0.113.9"}}, "203.0.113.9"},
    };
    for (const auto& c : cases) {
        http::fields fields;
        for (const auto& [name, value] : c.headers)
            fields.insert(name, value);
        SCOPED_TRACE(c.peer);
        EXPECT_EQ(Server::ForwardedClient(fields, c.peer, trusted), c.client);
    }
}

class ProxyTest : public ServerFixture {
protected:
    // A server with one PROXY-protocol listener first (Ports()[0]) beside the fixture's plain one,
    // at most one waiting connection per address, trusting loopback as its balancer or not.
    void Serve(bool trustLoopback) {
        Restart("", std::string("max_unlogged_per_address = 1\n") +
                        (trustLoopback ? "trusted_proxies = [\"127.0.0.1\"]\n" : "") +
                        "[[listener]]\naddress = \"127.0.0.1\"\nport = 0\nproxy_protocol = true\n");
    }
    uint16_t ProxyPort() { return server_->Ports()[0]; }
    uint16_t PlainPort() { return server_->Ports()[1]; }
    static std::string Header(const std::string& source) {
        return "PROXY TCP4 " + source + " 127.0.0.1 50000 18006\r\n";
    }
};

// Each address keeps one waiting connection: a newer one from the same address takes the place of
// the older, which is closed; another address's does not.
TEST_F(ProxyTest, PerAddressLimitsCountThePlayersATrustedBalancerNames) {
    Serve(true);
    // Two players through one balancer address are two addresses.
    TestClient first(ProxyPort(), ClientRoute{"", Header("203.0.113.1"), {}});
    TestClient second(ProxyPort(), ClientRoute{"", Header("203.0.113.2"), {}});
    TestClient again(ProxyPort(), ClientRoute{"", Header("203.0.113.1"), {}});
    EXPECT_FALSE(LogsIn(first, "aid-proxy-1")); // made room for the newer one of its address
    EXPECT_TRUE(LogsIn(second, "aid-proxy-2"));
    EXPECT_TRUE(LogsIn(again, "aid-proxy-3"));

    // The same through the forwarding headers of a proxied upgrade.
    TestClient third(PlainPort(), ClientRoute{"", "", {{"X-Forwarded-For", "198.51.100.1"}}});
    TestClient fourth(PlainPort(), ClientRoute{"", "", {{"X-Forwarded-For", "198.51.100.2"}}});
    EXPECT_TRUE(LogsIn(third, "aid-forwarded-1"));
    EXPECT_TRUE(LogsIn(fourth, "aid-forwarded-2"));
    // A connection with no header at all on the PROXY listener is dropped.
    EXPECT_THROW(TestClient(ProxyPort(), ClientRoute{}), std::runtime_error);
}

TEST_F(ProxyTest, AnUntrustedPeerThatClaimsAnAddressIsItsOwnAddress) {
    Serve(false);
    TestClient first(ProxyPort(), ClientRoute{"", Header("203.0.113.1"), {}});
    TestClient second(ProxyPort(), ClientRoute{"", Header("203.0.113.2"), {}});
    EXPECT_FALSE(LogsIn(first, "aid-untrusted-1")); // both are 127.0.0.1
    EXPECT_TRUE(LogsIn(second, "aid-untrusted-2"));
    TestClient forged(PlainPort(), ClientRoute{"", "", {{"X-Forwarded-For", "198.51.100.1"}}});
    TestClient forgedToo(PlainPort(), ClientRoute{"", "", {{"X-Forwarded-For", "198.51.100.2"}}});
    EXPECT_FALSE(LogsIn(forged, "aid-forged-1"));
    EXPECT_TRUE(LogsIn(forgedToo, "aid-forged-2"));
}

TEST_F(ProxyTest, ADrainingServerAnswersWhatItStoredThenSendsItsPlayersElsewhere) {
    TestClient player(server_->PlainPort(), false);
    Json login = player.Login("aid-drain");
    ASSERT_EQ(login["type"], "S2C_reg_login");
    const std::string uid = login["data"]["uid"];
    EXPECT_EQ(Http(server_->PlainPort(), "/healthz").first, 200);
    // A card on its way as the drain starts: answered and stored, or neither; then the close that
    // sends the player to another process.
    player.Send("C2S_update_spec_coin", CardRequest(0.6, 0));
    std::thread stopper([&] { server_->Stop(); });
    bool answered = false;
    const int close =
        player.WaitClose([&](const Json& m) { answered = answered || m["type"] == "S2C_update_spec_coin"; });
    stopper.join();
    EXPECT_EQ(close, 1012);
    server_->GetStore().Transact(
        [&](Server::StoreTx& tx) { EXPECT_EQ(tx.FindAccount(uid)->specCoinCents, answered ? 60 : 0); });
}

} // namespace
} // namespace ServerTest
