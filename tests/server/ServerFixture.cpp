/*
 * Runs a game server inside the test process on loopback and drives it over real connections. Each
 * fixture keeps one temporary folder and one manual clock for a whole test, so a restarted server
 * finds the same data and time. Settings are generated as TOML with listeners on port 0, so a test
 * asks the running server for its ports. A test client opens a plain or a TLS WebSocket, and its
 * connect, handshake, read and write steps go through RunFor, which turns an asynchronous call
 * into a blocking one with a time limit. The plain connection carries binary envelopes, the TLS
 * one JSON text.
 */
#include "ServerFixture.h"

#include <boost/asio/write.hpp>

#include "server/ServerLog.h"
#include "server/ServerSettings.h"
#include "support/PostgresServer.h"

#include "net/protocol/ProtoEnvelope.h"

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/ssl/rfc2818_verification.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdlib>
#include <fmt/format.h>
#include <fstream>
#include <random>

namespace ServerTest {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace P = ProjectApp::Protocol;

namespace {
// The limit holds for one step, not for a whole exchange: a TLS client has three steps to open and
// may take up to three times this long.
constexpr auto kWait = std::chrono::seconds(10);
}

// Two random numbers in the name keep test processes that run at the same time out of each other's
// folders.
std::filesystem::path MakeTempDir() {
    std::random_device rd;
    auto dir =
        std::filesystem::temp_directory_path() / fmt::format("pinvale-server-test-{:x}{:x}", rd(), rd());
    std::filesystem::create_directories(dir);
    return dir;
}

// Returns the extra lines for the [storage] section, or nothing when the server is to use the data
// folder alone. The URL saved in the folder wins over the environment variable, which is read only
// to decide whether to create a database the first time.
std::string StorageLines(const std::filesystem::path& dir) {
    // One database per data folder, so a restarted server finds its data again.
    auto file = dir / "postgres-url";
    std::string url;
    if (std::ifstream in(file); in) std::getline(in, url);
    const char* kind = std::getenv("PINVALE_TEST_STORE");
    if (url.empty() && kind && std::string_view(kind) == "postgres") {
        url = TestSupport::PostgresServer::Shared().NewDatabase();
        std::ofstream(file) << url << "\n";
    }
    if (url.empty()) return "";
    return fmt::format("kind = \"postgres\"\nurl = \"{}\"\npool_size = 4\n", url);
}

// The place of each extra text matters, because a TOML key belongs to the last table header above
// it. extraServer stands inside [server] and before the fixture's listeners, so its plain keys
// must come first, and a [[listener]] it adds becomes the first one: its port is then Ports()[0]
// and the plain one moves to Ports()[1]. The default for new_accounts_per_address is left out when
// extraGame names that key, since TOML forbids a key given twice.
std::string SettingsToml(const std::filesystem::path& dir, const std::string& extraGame,
                         const std::string& extraServer, const std::string& extraStorage) {
    return fmt::format(R"(
[server]
threads = 4
{extraServer}

[[listener]]
address = "127.0.0.1"
port = 0

[[listener]]
address = "127.0.0.1"
port = 0
tls = true

[tls]
generate_if_missing = true

[storage]
data_dir = "{dir}"
{storage}
{extraStorage}

[game]
package_id = "{pkg}"
aes_key = "Pv1pS5iM7iD9jJ3c"
aes_iv = "Lc3hZ8dF1jS5vY0e"
min_ver_code = 10
tables = "{data}/tables.json"
tables_version = "20261222000001"
operation_config = "{assets}/server/operation.json"
{accounts}
{extraGame}
)",
                       fmt::arg("extraServer", extraServer), fmt::arg("extraStorage", extraStorage),
                       fmt::arg("dir", dir.string()), fmt::arg("storage", StorageLines(dir)),
                       fmt::arg("pkg", kPackage), fmt::arg("data", PINVALE_TEST_DATA),
                       fmt::arg("assets", PINVALE_SOURCE_ASSETS), fmt::arg("extraGame", extraGame),
                       // Tests make many players on the one loopback address; a test of that
                       // limit sets its own.
                       fmt::arg("accounts", extraGame.find("new_accounts_per_address") == std::string::npos
                                                ? "new_accounts_per_address = 100000"
                                                : ""));
}

void ServerFixture::SetUp() {
    Server::ServerLog::SetLevel(Server::LogLevel::Error);
    dir_ = MakeTempDir();
    // Made once per test and handed to each server that Restart creates, so time does not jump
    // back when the server is replaced.
    clock_ = std::make_shared<Server::ManualClock>(kStartMs);
    Restart();
}

// Replaces the server but keeps the folder and the clock. The new listeners get new ports, so
// clients must ask for them again, and settings passed to an earlier call are not carried over.
void ServerFixture::Restart(const std::string& extraGame, const std::string& extraServer,
                            const std::string& extraStorage) {
    if (server_) server_->Stop();
    // Destroys the old server before the new one is built; assigning straight to the pointer would
    // have both alive at once on the same data folder.
    server_.reset();
    server_ = std::make_unique<Server::GameServer>(
        Server::ServerSettings::Parse(SettingsToml(dir_, extraGame, extraServer, extraStorage), dir_),
        clock_);
    server_->Start();
}

void ServerFixture::TearDown() {
    if (server_) server_->Stop();
    server_.reset();
    std::error_code ec;
    // Runs after the server is gone, as it may still use the folder. The error code keeps a failed
    // removal from throwing out of the teardown.
    std::filesystem::remove_all(dir_, ec);
}

// An empty uid is sent as JSON null, not as an empty string.
Json LoginRequest(const std::string& aid, const std::string& umid, const std::string& uid) {
    Json crypt = {{"aid", aid}, {"umid", umid}, {"uid", uid.empty() ? Json(nullptr) : Json(uid)}};
    return {{"pg", kPackage},
            {"ver_code", 12},
            {"info", {{"pg", kPackage}, {"ver", "1.0.0"}, {"ver_code", 12}}},
            {"crypt_info", crypt},
            {"d", true},
            {"relogin", false},
            {"game_settings", true},
            {"extra_fields", {"invite_wakeup", "invite", "SPEC_COINs", "SPEC_COIN_records"}}};
}

// False covers both an answer of another type and a connection that was closed or stayed silent
// until the time limit, so a test can use it to ask whether a connection was dropped.
bool LogsIn(TestClient& client, const std::string& aid) {
    try {
        return client.Login(aid)["type"] == "S2C_reg_login";
    } catch (const std::runtime_error&) {
        return false;
    }
}

Json CardRequest(double change, int index) {
    return {{"type", "PP"},
            {"change", change},
            {"from", fmt::format("gpCard2_{}_confPos", index)},
            {"detail", nullptr},
            {"conf_pos", {"gpCard2", index, "confPos"}}};
}

// Logs in and grants to forty players first, so that only the redemptions compete. The two sums
// together make forty, so an answer with any other error fails the test.
void ExpectTenOfFortyRedeemed(const std::function<std::unique_ptr<TestClient>(int)>& client,
                              Server::Admin admin, const Json& redeem) {
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < 40; ++i) {
        clients.push_back(client(i));
        std::string uid = clients.back()->Login("aid-race-" + std::to_string(i))["data"]["uid"];
        admin.Grant(uid, 5);
    }
    // Sends for each client before reading any answer; reading in this loop would make the
    // requests run one after another and the race would be lost.
    for (auto& c : clients)
        c->Send("C2S_redeem_spec_coin", redeem);
    int succeeded = 0, limited = 0;
    for (auto& c : clients) {
        std::string err = c->Receive().value("err", "");
        succeeded += err.empty();
        limited += err == "DAILY LIMIT";
    }
    EXPECT_EQ(succeeded, 10);
    EXPECT_EQ(limited, 30);
    std::string list = admin.Redemptions(0);
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 11); // a header and ten redemptions
}

// Runs the one operation that start begins. run_for returns when no work is left or the time is
// up, and the operation's handler sets done, which tells the two apart. An io_context that ran out
// of work stays stopped, so without restart the next call would return at once.
template <class Op> void TestClient::RunFor(Op&& start, bool& done) {
    ioc_.restart();
    start();
    ioc_.run_for(kWait);
    if (!done) throw std::runtime_error("no answer from the server in time");
}

TestClient::TestClient(uint16_t port, const ClientRoute& route) : tls_(false) {
    OpenPlain(port, route);
}

// Opens in a fixed order: TCP connect, the raw PROXY header if there is one, then the WebSocket
// upgrade.
void TestClient::OpenPlain(uint16_t port, const ClientRoute& route) {
    net::ip::tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), port);
    bool done = false;
    beast::error_code error;
    auto finish = [&](beast::error_code ec) {
        error = ec;
        done = true;
    };
    plain_ = std::make_unique<websocket::stream<beast::tcp_stream>>(ioc_);
    auto& socket = beast::get_lowest_layer(*plain_).socket();
    if (!route.source.empty()) {
        // A socket must be open before it can be bound. Port 0 lets the system pick the local
        // port, so only the source address is fixed.
        socket.open(net::ip::tcp::v4());
        socket.bind(net::ip::tcp::endpoint(net::ip::make_address(route.source), 0));
    }
    RunFor([&] { beast::get_lowest_layer(*plain_).async_connect(endpoint, finish); }, done);
    if (error) throw std::runtime_error("connect: " + error.message());
    // Goes out as bare bytes ahead of the upgrade request, because a PROXY header has to be the
    // first thing on the connection.
    if (!route.proxyHeader.empty()) net::write(socket, net::buffer(route.proxyHeader));
    // The stream keeps this function and calls it while building the upgrade request, so it holds
    // its own copy of the headers. Setting a name twice leaves the last value.
    plain_->set_option(
        websocket::stream_base::decorator([headers = route.headers](websocket::request_type& req) {
            for (const auto& [name, value] : headers)
                req.set(name, value);
        }));
    // Still true from the connect; left so, a handshake that timed out would pass for a finished
    // one.
    done = false;
    RunFor([&] { plain_->async_handshake("localhost", "/8006/", finish); }, done);
    if (error) throw std::runtime_error("handshake: " + error.message());
    plain_->binary(true);
}

TestClient::TestClient(uint16_t port, bool tls, const std::filesystem::path& caFile) : tls_(tls) {
    net::ip::tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), port);
    bool done = false;
    beast::error_code error;
    auto finish = [&](beast::error_code ec) {
        error = ec;
        done = true;
    };
    if (!tls) {
        OpenPlain(port, {});
        return;
    }
    // The certificate must chain to this file and be valid for localhost, although the connection
    // itself goes to 127.0.0.1.
    ssl_.load_verify_file(caFile.string());
    ssl_.set_verify_mode(net::ssl::verify_peer);
    secure_ = std::make_unique<websocket::stream<beast::ssl_stream<beast::tcp_stream>>>(ioc_, ssl_);
    SSL_set_tlsext_host_name(secure_->next_layer().native_handle(), "localhost");
    secure_->next_layer().set_verify_callback(net::ssl::rfc2818_verification("localhost"));
    RunFor([&] { beast::get_lowest_layer(*secure_).async_connect(endpoint, finish); }, done);
    if (error) throw std::runtime_error("connect: " + error.message());
    done = false;
    RunFor([&] { secure_->next_layer().async_handshake(net::ssl::stream_base::client, finish); }, done);
    if (error) throw std::runtime_error("tls: " + error.message());
    done = false;
    RunFor([&] { secure_->async_handshake("localhost", "/8056/", finish); }, done);
    if (error) throw std::runtime_error("handshake: " + error.message());
    secure_->text(true);
}

TestClient::~TestClient() = default;

void TestClient::Send(const std::string& name, const Json& data) {
    std::string json = Json{{"type", name}, {"data", data}}.dump();
    if (tls_) return SendText(json);
    auto frame = P::ProtoEnvelope::EncodeBinary(name, json, kPackage);
    SendBinary(std::string(frame.begin(), frame.end()));
}

void TestClient::SendText(const std::string& text) {
    Write(text, false);
}

void TestClient::SendBinary(const std::string& bytes) {
    Write(bytes, true);
}

// Writes one frame of the given kind; the stream goes back to its listener's own kind after.
void TestClient::Write(const std::string& bytes, bool binary) {
    bool done = false;
    beast::error_code error;
    auto finish = [&](beast::error_code ec, std::size_t) {
        error = ec;
        done = true;
    };
    // Generic because the plain and the TLS stream are different types. The kind is set before the
    // write, as a message takes it when it starts.
    auto write = [&](auto& ws, bool ownKindIsBinary) {
        ws.binary(binary);
        RunFor([&] { ws.async_write(net::buffer(bytes), finish); }, done);
        ws.binary(ownKindIsBinary);
    };
    if (tls_)
        write(*secure_, false);
    else
        write(*plain_, true);
    if (error) throw std::runtime_error("write: " + error.message());
}

// Reads one whole message into buffer_, which is cleared first because a read appends. Errors are
// returned so that callers can tell a close from a failure; only a timeout throws.
beast::error_code TestClient::ReadFrame() {
    bool done = false;
    beast::error_code error;
    auto finish = [&](beast::error_code ec, std::size_t) {
        error = ec;
        done = true;
    };
    buffer_.clear();
    if (tls_)
        RunFor([&] { secure_->async_read(buffer_, finish); }, done);
    else
        RunFor([&] { plain_->async_read(buffer_, finish); }, done);
    return error;
}

Json TestClient::Receive() {
    if (beast::error_code error = ReadFrame()) throw std::runtime_error("read: " + error.message());
    return Decoded();
}

// Leaves closeCode untouched when a message arrives. Otherwise it is the code of the server's
// close frame, or -1 when the connection ended without one; a timeout throws.
std::optional<Json> TestClient::ReceiveOrClose(int& closeCode) {
    const beast::error_code error = ReadFrame();
    if (error == websocket::error::closed) {
        closeCode = tls_ ? secure_->reason().code : plain_->reason().code;
        return std::nullopt;
    }
    if (error) {
        closeCode = -1;
        return std::nullopt;
    }
    return Decoded();
}

// Valid only after a ReadFrame without error, since it decodes whatever buffer_ holds.
Json TestClient::Decoded() const {
    std::string payload = beast::buffers_to_string(buffer_.data());
    if (tls_) return Json::parse(payload);
    auto text = P::ProtoEnvelope::DecodeBinary(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()));
    return Json::parse(text);
}

// Passes messages to onMessage until the connection ends, and returns the close code, such as
// 1012, or -1 for an end without a close frame. It returns 0 when no frame came in time or after a
// hundred messages without a close.
int TestClient::WaitClose(const std::function<void(const Json&)>& onMessage) {
    for (int i = 0; i < 100; ++i) {
        beast::error_code error;
        // Guards the read alone, so an exception from decoding or from onMessage still reaches the
        // test.
        try {
            error = ReadFrame();
        } catch (const std::exception&) {
            return 0;
        }
        if (error == websocket::error::closed) return tls_ ? secure_->reason().code : plain_->reason().code;
        if (error) return -1;
        if (onMessage) onMessage(Decoded());
    }
    return 0;
}

Json TestClient::Login(const std::string& aid, const std::string& umid, const std::string& uid,
                       const Json& extra) {
    Json req = LoginRequest(aid, umid, uid);
    // Applied last, so a field in extra replaces the default of the same name as a whole; nested
    // objects are not merged.
    for (const auto& [k, v] : extra.items())
        req[k] = v;
    return Request("C2S_reg_login", req);
}

// Makes one request on a connection of its own, with blocking calls that throw on failure. An
// empty body makes it a GET, any other a POST.
std::pair<int, std::string> Http(uint16_t port, const std::string& target, bool upgrade,
                                 const Headers& headers, const std::string& body) {
    namespace beast = boost::beast;
    namespace http = beast::http;
    boost::asio::io_context ioc;
    beast::tcp_stream stream(ioc);
    stream.expires_after(std::chrono::seconds(10));
    stream.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    http::request<http::string_body> req{body.empty() ? http::verb::get : http::verb::post, target, 11};
    req.set(http::field::host, "127.0.0.1");
    for (const auto& [name, value] : headers)
        req.set(name, value);
    req.body() = body;
    // Derives Content-Length from the body, so it has to follow the line that sets it.
    req.prepare_payload();
    // Asks for a WebSocket but reads the reply as plain HTTP, which lets a test see the status the
    // server gives an upgrade.
    if (upgrade) {
        req.set(http::field::connection, "Upgrade");
        req.set(http::field::upgrade, "websocket");
        req.set(http::field::sec_websocket_version, "13");
        req.set(http::field::sec_websocket_key, "dGhlIHNhbXBsZSBub25jZQ==");
    }
    http::write(stream, req);
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(stream, buffer, res);
    return {res.result_int(), res.body()};
}

} // namespace ServerTest
