#pragma once
// A server in-process on loopback ports with its database in a fresh temporary folder, a fake
// clock, and a small game client that speaks both frame forms with bounded waits.
#include "server/Admin.h"
#include "server/Clock.h"
#include "server/Server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ServerTest {

using Json = nlohmann::json;

constexpr int64_t kStartMs = 1766400000000; // 2025-12-22 10:40 UTC
constexpr const char* kPackage = "com.nuvotaro.pinvale";

std::filesystem::path MakeTempDir();
// The [storage] lines of the store under test: SQLite (nothing to add), or the PostgreSQL database
// named in `dir`/postgres-url, made there (a fresh database of the test PostgreSQL server) when
// PINVALE_TEST_STORE=postgres.
std::string StorageLines(const std::filesystem::path& dir);
// Settings text for a server with a plain and a TLS listener on ephemeral ports.
std::string SettingsToml(const std::filesystem::path& dir, const std::string& extraGame = "",
                         const std::string& extraServer = "", const std::string& extraStorage = "");

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Restarts the server (same database) with extra settings lines.
    void Restart(const std::string& extraGame = "", const std::string& extraServer = "",
                 const std::string& extraStorage = "");

    std::filesystem::path dir_;
    std::shared_ptr<Server::ManualClock> clock_;
    std::unique_ptr<Server::GameServer> server_;
};

// How a plain client reaches the server as a load balancer would pass it on: from a source
// address of its own, with a PROXY protocol header first, or with extra upgrade headers.
struct ClientRoute {
    std::string source;      // bind to this loopback address ("127.0.0.2"); empty: any
    std::string proxyHeader; // sent before the upgrade
    std::vector<std::pair<std::string, std::string>> headers;
};

class TestClient {
public:
    // `tls`: text frames over TLS (trusting `caFile`); otherwise binary envelopes over TCP.
    TestClient(uint16_t port, bool tls, const std::filesystem::path& caFile = {});
    TestClient(uint16_t port, const ClientRoute& route);
    ~TestClient();

    void Send(const std::string& name, const Json& data);
    void SendText(const std::string& text);
    void SendBinary(const std::string& bytes);
    // The next message; fails the test after a bounded wait.
    Json Receive();
    // The next message, or nothing when the server closed the session (its close code in
    // `closeCode`, -1 for a dropped connection).
    std::optional<Json> ReceiveOrClose(int& closeCode);
    // Reads until the server closes; the close code, or 0 when the wait ran out. What is read before
    // the close goes to `onMessage`.
    int WaitClose(const std::function<void(const Json&)>& onMessage = {});
    // Login with a device; the answer message.
    Json Login(const std::string& aid, const std::string& umid = "umid", const std::string& uid = "",
               const Json& extra = Json::object());
    Json Request(const std::string& name, const Json& data) {
        Send(name, data);
        return Receive();
    }

private:
    void OpenPlain(uint16_t port, const ClientRoute& route);
    Json Decoded() const;                 // the message in the buffer
    boost::beast::error_code ReadFrame(); // the next frame into the buffer, bounded in time
    template <class Op> void RunFor(Op&& start, bool& done);
    void Write(const std::string& bytes, bool binary);

    bool tls_;
    boost::asio::io_context ioc_;
    boost::asio::ssl::context ssl_{boost::asio::ssl::context::tls_client};
    std::unique_ptr<boost::beast::websocket::stream<boost::beast::tcp_stream>> plain_;
    std::unique_ptr<boost::beast::websocket::stream<boost::beast::ssl_stream<boost::beast::tcp_stream>>>
        secure_;
    boost::beast::flat_buffer buffer_;
};

Json LoginRequest(const std::string& aid, const std::string& umid, const std::string& uid);
// A plain HTTP GET on loopback (or a WebSocket upgrade request); status and body. With a body the
// request is a POST.
using Headers = std::vector<std::pair<std::string, std::string>>;
std::pair<int, std::string> Http(uint16_t port, const std::string& target, bool upgrade = false,
                                 const Headers& headers = {}, const std::string& body = "");
Json CardRequest(double change, int index);
// Whether the connection still logs in (false when the server closed it, e.g. to make room).
bool LogsIn(TestClient& client, const std::string& aid);

// Forty players holding 5 each ask at once to redeem 5 against a daily limit of 10: exactly ten
// are paid and thirty told "DAILY LIMIT". `client(i)` opens the i-th player's connection.
void ExpectTenOfFortyRedeemed(const std::function<std::unique_ptr<TestClient>(int)>& client,
                              Server::Admin admin, const Json& redeem);

} // namespace ServerTest
