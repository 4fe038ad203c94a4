// One bad client must not hurt the others: connection and session limits, unread answers,
// message rates, stored sizes, account farming, HTTP limits and log lines.
#include "ServerFixture.h"

#include "server/ServerLog.h"
#include "server/Store.h"

#include "net/protocol/ProtoEnvelope.h"

#include "server/CertGenerator.h"
#include "server/LoginRateLimiter.h"
#include "server/Metrics.h"
#include "server/SqliteStore.h"
#include "server/StoreWriter.h"

#include <array>
#include <ctime>
#include <future>
#include <sqlite3.h>

#include <boost/asio/connect.hpp>
#include <filesystem>
#include <mutex>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ServerTest {
namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace P = ProjectApp::Protocol;

// The helpers ask server_ on each call and keep no port or reference, so they still fit after a
// Restart.
class LimitsTest : public ServerFixture {
protected:
    TestClient Plain() { return TestClient(server_->PlainPort(), false); }
    Server::Store& Store() { return server_->GetStore(); }
    std::string Metrics() { return Http(server_->PlainPort(), "/metrics").second; }
};

// The type alone does not show success, because a refusal can carry the login type together with
// an err text. A missing err counts as none.
bool LoggedIn(const Json& answer) {
    return answer["type"] == "S2C_reg_login" && answer.value("err", "").empty();
}

TEST_F(LimitsTest, ConnectionLimitsAndTheLoginDeadline) {
    Restart("", "max_unlogged_per_address = 2");
    {
        auto first = Plain();
        auto second = Plain();
        // A third waiting connection of 127.0.0.1 takes the place of the oldest: silent sockets
        // cannot keep the next real player out.
        auto third = Plain();
        EXPECT_EQ(first.WaitClose(), -1); // dropped, no close handshake
        ASSERT_TRUE(LoggedIn(third.Login("aid-third")));
        ASSERT_TRUE(LoggedIn(second.Login("aid-second")));
        auto fourth = Plain(); // logged-in sessions do not count
        auto fifth = Plain();
        ASSERT_TRUE(LoggedIn(fourth.Login("aid-fourth")));
        ASSERT_TRUE(LoggedIn(fifth.Login("aid-fifth")));
    }

    Restart("", "max_connections = 2");
    {
        auto player = Plain();
        ASSERT_TRUE(LoggedIn(player.Login("aid-cap-1")));
        auto waiting = Plain();
        EXPECT_THROW(Plain(), std::runtime_error); // logged in or not, every socket counts
    }

    Restart("", "login_timeout = 1");
    auto silent = Plain();
    auto player = Plain();
    ASSERT_TRUE(LoggedIn(player.Login("aid-player")));
    EXPECT_EQ(silent.WaitClose(), 1008);
    EXPECT_EQ(player.Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
}

// Out of descriptors, accepting fails for as long as the queued connections wait: the accept loop
// must pause rather than spin (and flood the log), and serve again once descriptors are free.
TEST_F(LimitsTest, OutOfDescriptorsTheAcceptLoopPausesAndRecovers) {
    Restart("", "accept_backoff_ms = 100");
    // The sink can be called from the server's threads while the test reads the count.
    std::mutex mutex;
    int reports = 0;
    Server::ServerLog::SetLevel(Server::LogLevel::Warning);
    Server::ServerLog::SetSink([&](Server::LogLevel, const std::string& line) {
        std::lock_guard lock(mutex);
        reports += line.starts_with("accept failed");
    });
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    std::vector<int> clients;
    // Runs twice on the normal path, once by hand and once from the guard. Clearing the list makes
    // that harmless: otherwise the second run would close descriptor numbers that may belong to
    // somebody else by then.
    auto restore = [&] {
        setrlimit(RLIMIT_NOFILE, &saved);
        for (int fd : clients)
            close(fd);
        clients.clear();
        Server::ServerLog::SetSink({});
        Server::ServerLog::SetLevel(Server::LogLevel::Error);
    };
    // Undoes the changes also when an ASSERT leaves the test early. It is declared after mutex,
    // reports and clients and so destroyed before them, which removes the sink while the locals it
    // uses still exist.
    struct Guard {
        std::function<void()> f;
        ~Guard() { f(); }
    } guard{restore};

    // The limit is one above the highest number a new descriptor may get. If 20 is the highest
    // open one, the limit becomes 25 and the numbers 21 to 24 are left, plus any gaps below. The
    // limit holds for the whole process, so it hits the server as well.
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        highest = std::max(highest, std::stoi(entry.path().filename().string()));
    rlimit low = saved;
    low.rlim_cur = static_cast<rlim_t>(highest + 1 + 4);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    // Take every free descriptor for client sockets, then connect them: the server has none left
    // to accept them with.
    for (int i = 0; i < 100000; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        // This failure is the wanted end of the loop: no descriptor is left. The bound of 100000
        // only keeps the loop finite.
        if (fd < 0) break;
        clients.push_back(fd);
    }
    ASSERT_FALSE(clients.empty());
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server_->PlainPort());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Succeeds although the server cannot accept, because the kernel completes the handshake for
    // connections waiting in the listen queue.
    for (int fd : clients)
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const auto& metrics = server_->GetMetrics();
    // Waits at most 500 times 10 ms, about 5 seconds, and goes on as soon as a failure is counted.
    for (int i = 0; i < 500 && metrics.acceptFailures == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10)); // bounded wait for the server
    ASSERT_GT(metrics.acceptFailures, 0);
    const int64_t first = metrics.acceptFailures;
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // a spinning loop fails thousands of times
    // With a pause of 100 ms, half a second has room for about 5 attempts. The bound of 10 leaves
    // slack for a slow machine and still catches a loop without a pause.
    EXPECT_LE(metrics.acceptFailures - first, 10);
    {
        std::lock_guard lock(mutex);
        // Accepting has failed several times by now, but a run of failures is to be logged only
        // once.
        EXPECT_EQ(reports, 1);
    }
    // Must come before the request, which needs descriptors for the client and for the server's
    // side.
    restore();
    EXPECT_EQ(Http(server_->PlainPort(), "/healthz").first, 200);
}

// A heartbeat frame as a client writes it, masked with a zero key, `count` times: one prepared
// batch serves every write.
std::string HeartbeatFrames(int count) {
    auto beat = P::ProtoEnvelope::EncodeBinary(
        "C2S_heartbeat", Json{{"type", "C2S_heartbeat"}, {"data", nullptr}}.dump(), kPackage);
    std::string one = {'\x82'};
    if (beat.size() < 126) {
        one += static_cast<char>(0x80 | beat.size());
    } else {
        one += static_cast<char>(0x80 | 126);
        one += static_cast<char>(beat.size() >> 8);
        one += static_cast<char>(beat.size() & 0xff);
    }
    one += std::string(4, '\0');
    one.append(beat.begin(), beat.end());
    std::string batch;
    for (int i = 0; i < count; ++i)
        batch += one;
    return batch;
}

// A logged-in session that can also write raw frames behind its websocket layer's back.
class RawPeer {
public:
    RawPeer(uint16_t port, const std::string& aid) : ws_(ioc_) {
        beast::get_lowest_layer(ws_).connect({net::ip::make_address("127.0.0.1"), port});
        ws_.handshake("127.0.0.1", "/8006/");
        ws_.binary(true);
        Json login = LoginRequest(aid, "umid", "");
        ws_.write(net::buffer(P::ProtoEnvelope::EncodeBinary(
            "C2S_reg_login", Json{{"type", "C2S_reg_login"}, {"data", login}}.dump(), kPackage)));
    }
    net::ip::tcp::socket& Socket() { return beast::get_lowest_layer(ws_).socket(); }
    net::io_context& Context() { return ioc_; }
    // Writes `bytes` as they are; false when the write did not finish within a few seconds.
    bool WriteRaw(const std::string& bytes) {
        bool done = false;
        net::async_write(Socket(), net::buffer(bytes), [&](beast::error_code, std::size_t) { done = true; });
        ioc_.restart();
        ioc_.run_for(std::chrono::seconds(5));
        return done;
    }
    // Reads messages until the server closes: its close code; 0 when it did not within 10 s.
    int ReadUntilClose() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            bool done = false;
            beast::error_code error;
            buffer_.clear();
            ws_.async_read(buffer_, [&](beast::error_code ec, std::size_t) {
                error = ec;
                done = true;
            });
            ioc_.restart();
            ioc_.run_until(end);
            if (!done) return 0;
            // A close frame counts even when the transport is cut right after it.
            if (error && ws_.reason().code != 0) return ws_.reason().code;
            if (error) return -1;
        }
        return 0;
    }

private:
    net::io_context ioc_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
};

// Frames that carry no message cost bytes and time all the same: empty fragments are counted by
// their bytes, pings as messages.
TEST_F(LimitsTest, FramesThatAreNotMessagesCountTowardTheLimits) {
    Restart("", "read_rate = 1024\nread_burst = 131072");
    auto bystander = Plain();
    ASSERT_TRUE(LoggedIn(bystander.Login("aid-bystander")));
    {
        RawPeer peer(server_->PlainPort(), "aid-fragments");
        std::string fragments("\x02\x80\0\0\0\0", 6); // a binary frame, not final, empty
        for (int i = 0; i < 30000; ++i)
            fragments += std::string("\x00\x80\0\0\0\0", 6); // empty continuations
        peer.WriteRaw(fragments);
        EXPECT_EQ(peer.ReadUntilClose(), 1008);
    }
    {
        RawPeer peer(server_->PlainPort(), "aid-pings");
        std::string pings;
        for (int i = 0; i < 300; ++i)
            pings += std::string("\x89\x80\0\0\0\0", 6);
        EXPECT_TRUE(peer.WriteRaw(pings));
        EXPECT_EQ(peer.ReadUntilClose(), 1008);
    }
    EXPECT_EQ(bystander.Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
}

// A peer that is closed for its flood and floods on, never answering the close, is cut off within
// seconds rather than read on until the close handshake times out.
TEST_F(LimitsTest, AFloodAfterAPolicyCloseIsCutOffPromptly) {
    Restart("", "message_rate = 1\nmessage_burst = 3");
    RawPeer peer(server_->PlainPort(), "aid-flooder");
    const std::string batch = HeartbeatFrames(20);
    std::array<char, 4096> sink{};
    bool ended = false;
    std::function<void()> drain = [&] {
        peer.Socket().async_read_some(net::buffer(sink), [&](beast::error_code ec, std::size_t) {
            if (ec)
                ended = true;
            else
                drain();
        });
    };
    std::function<void()> flood = [&] {
        net::async_write(peer.Socket(), net::buffer(batch), [&](beast::error_code ec, std::size_t) {
            if (ec)
                ended = true;
            else
                flood();
        });
    };
    drain();
    flood();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    peer.Context().restart();
    while (!ended && std::chrono::steady_clock::now() < end)
        peer.Context().run_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(ended) << "the server still reads the flood 10 s after closing";
    beast::error_code ignored;
    peer.Socket().close(ignored);
    peer.Context().restart();
    peer.Context().poll();
}

// An idle kept-alive HTTP connection ends; it does not hold its address's slot for good.
TEST_F(LimitsTest, AnIdleKeptAliveHttpConnectionEnds) {
    Restart("", "http_idle_timeout = 1");
    namespace http = beast::http;
    net::io_context ioc;
    beast::tcp_stream stream(ioc);
    stream.connect({net::ip::make_address("127.0.0.1"), server_->PlainPort()});
    http::request<http::empty_body> req{http::verb::get, "/healthz", 11};
    req.set(http::field::host, "127.0.0.1");
    req.keep_alive(true);
    http::write(stream, req);
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(stream, buffer, res);
    ASSERT_EQ(res.result_int(), 200);
    ASSERT_TRUE(res.keep_alive());
    bool ended = false;
    char byte = 0;
    stream.socket().async_read_some(net::buffer(&byte, 1), [&](beast::error_code ec, std::size_t) {
        ended = ec == net::error::eof || ec == net::error::connection_reset;
    });
    ioc.run_for(std::chrono::seconds(5));
    EXPECT_TRUE(ended) << "an idle kept-alive connection is still open after 5 s";
}

// New accounts of one address are slowed, not locked out for a window: after the burst each waits
// a delay that doubles; a refused attempt does not add to it; a quiet window restores the burst.
TEST_F(LimitsTest, NewAccountsOfOneAddressWaitAGrowingDelayNotAWindow) {
    Restart("new_accounts_per_address = 2\nnew_account_delay = 5\nnew_account_window = 600");
    auto c = Plain();
    auto login = [&](const std::string& aid) { return c.Login(aid); };
    ASSERT_TRUE(LoggedIn(login("aid-n0")));
    ASSERT_TRUE(LoggedIn(login("aid-n1")));
    for (int i = 0; i < 20; ++i) { // a farm's burst of fresh devices
        Json refused = login("aid-farm-" + std::to_string(i));
        ASSERT_EQ(refused["err"], "RELOGIN MUST DELAY") << i;
        EXPECT_LE(refused["data"]["must_delay"].get<double>(), 5.0) << i;
    }
    int64_t expected = 5;
    for (int i = 0; i < 4; ++i, expected *= 2) {
        clock_->Advance(expected * 1000 - 1);
        EXPECT_EQ(login("aid-early-" + std::to_string(i))["err"], "RELOGIN MUST DELAY") << i;
        clock_->Advance(1);
        ASSERT_TRUE(LoggedIn(login("aid-real-" + std::to_string(i)))) << i;
        EXPECT_NEAR(login("aid-next-" + std::to_string(i))["data"]["must_delay"].get<double>(),
                    static_cast<double>(expected * 2), 0.01)
            << i;
    }
    clock_->Advance(600 * 1000); // a quiet window
    ASSERT_TRUE(LoggedIn(login("aid-after-0")));
    ASSERT_TRUE(LoggedIn(login("aid-after-1")));
}

TEST(AddressKeyTest, IPv6IsCountedPerSlash64) {
    EXPECT_EQ(Server::AddressKey("203.0.113.7"), "203.0.113.7");
    EXPECT_EQ(Server::AddressKey("::ffff:203.0.113.7"), "203.0.113.7");
    EXPECT_EQ(Server::AddressKey("2001:db8:1:2:aaaa:bbbb:cccc:1"), Server::AddressKey("2001:db8:1:2::9"));
    EXPECT_NE(Server::AddressKey("2001:db8:1:2::1"), Server::AddressKey("2001:db8:1:3::1"));
    EXPECT_EQ(Server::AddressKey("unknown"), "unknown");
}

// A session that sends heartbeats and never reads the answers.
class NonReader {
public:
    explicit NonReader(uint16_t port) : ws_(ioc_) {
        auto& socket = beast::get_lowest_layer(ws_).socket();
        socket.open(net::ip::tcp::v4());
        // Small buffers, so that the server's answers back up after a few kilobytes.
        socket.set_option(net::socket_base::receive_buffer_size(4096));
        socket.set_option(net::socket_base::send_buffer_size(8192));
        socket.connect({net::ip::make_address("127.0.0.1"), port});
        ws_.handshake("127.0.0.1", "/8006/");
        ws_.binary(true);
        Json login = LoginRequest("aid-non-reader", "umid", "");
        auto frame = P::ProtoEnvelope::EncodeBinary(
            "C2S_reg_login", Json{{"type", "C2S_reg_login"}, {"data", login}}.dump(), kPackage);
        ws_.write(net::buffer(frame));
        // Heartbeat frames written straight to the socket in batches.
        batch_ = HeartbeatFrames(kBatch);
    }

    enum class Outcome { Dropped, NeverStalled, NeverDropped };
    // Sends heartbeats until a write stalls (the server stopped reading), then waits for the
    // server to drop the connection. Bounded in frames and in time.
    Outcome Flood(int maxFrames) {
        auto& socket = beast::get_lowest_layer(ws_).socket();
        // Counts frames, not writes: 100000 frames are 200 batches of 500.
        for (int sent = 0; sent < maxFrames; sent += kBatch) {
            bool done = false;
            beast::error_code error;
            net::async_write(socket, net::buffer(batch_), [&](beast::error_code ec, std::size_t) {
                error = ec;
                done = true;
            });
            // A run that finishes all its work leaves the io_context stopped, and without restart
            // the next run would return at once.
            ioc_.restart();
            ioc_.run_for(std::chrono::seconds(2));
            // The whole batch went out within 2 seconds, so the server is still reading.
            if (done && !error) continue;
            if (done) return Outcome::Dropped;
            // The write is still pending, so this second run waits for the same one. Only the
            // server closing the connection can be expected to end it now.
            ioc_.restart();
            ioc_.run_for(std::chrono::seconds(10));
            return done && error ? Outcome::Dropped : Outcome::NeverDropped;
        }
        return Outcome::NeverStalled;
    }

private:
    static constexpr int kBatch = 500;
    // Declared before the stream that is built on it, so it is also destroyed after it.
    net::io_context ioc_;
    websocket::stream<beast::tcp_stream> ws_;
    std::string batch_;
};

TEST_F(LimitsTest, ASessionThatDoesNotReadIsNoLongerReadAndThenDropped) {
    Restart("", "max_queued_bytes = 4096\nsend_stall_timeout = 1\nmessage_burst = "
                "1000000\nsocket_send_buffer = 8192\nread_burst = 100000000");
    auto bystander = Plain();
    ASSERT_TRUE(LoggedIn(bystander.Login("aid-bystander")));
    NonReader flood(server_->PlainPort());
    EXPECT_EQ(flood.Flood(100000), NonReader::Outcome::Dropped);
    EXPECT_EQ(bystander.Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
    EXPECT_NE(Metrics().find("pinvale_stalled_sessions_total 1"), std::string::npos);
}

TEST_F(LimitsTest, AnswersQueuedBeforeAProtocolCloseAreDeliveredFirst) {
    // Well above the login and the 200 heartbeats, so that no message is refused for its rate.
    Restart("", "message_burst = 1000");
    auto c = Plain();
    ASSERT_TRUE(LoggedIn(c.Login("aid-pipelined")));
    constexpr int kBeats = 200;
    for (int i = 0; i < kBeats; ++i)
        c.Send("C2S_heartbeat", nullptr);
    c.SendText(R"({"type":"C2S_heartbeat","data":null})"); // the wrong frame kind closes with 1003
    // Reading starts only after everything has been sent, so the answers have to survive the close
    // that the last message causes.
    for (int i = 0; i < kBeats; ++i)
        ASSERT_EQ(c.Receive()["type"], "S2C_heartbeat") << i;
    EXPECT_EQ(c.WaitClose(), 1003);
}

TEST_F(LimitsTest, TheMessageRateIsLimitedPerSession) {
    // The burst of 3 is used up by the login and two heartbeats, so the third heartbeat is
    // refused. The test moves the clock itself, so no allowance comes back in between, however
    // slow the machine is.
    Restart("", "message_rate = 1\nmessage_burst = 3");
    auto c = Plain();
    ASSERT_TRUE(LoggedIn(c.Login("aid-fast")));
    auto other = Plain();
    ASSERT_TRUE(LoggedIn(other.Login("aid-calm")));
    EXPECT_EQ(c.Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
    EXPECT_EQ(c.Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
    Json refused = c.Request("C2S_heartbeat", nullptr);
    EXPECT_EQ(refused["type"], "S2C_except");
    EXPECT_EQ(refused["err"], "RATE LIMITED");
    // At a rate of 1 per second, 1000 ms give back one message, which the next heartbeat uses up
    // again.
    clock_->Advance(1000); // a second later one more message is allowed
    EXPECT_EQ(c.Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
    EXPECT_EQ(other.Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
    // Sending on through the refusals ends the session.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(c.Request("C2S_heartbeat", nullptr)["err"], "RATE LIMITED") << i;
    // The fourth message in a row without allowance: three were answered with a refusal, this one
    // closes the session.
    c.Send("C2S_heartbeat", nullptr);
    EXPECT_EQ(c.WaitClose(), 1008);
}

// The preferences limit is measured on the record as this server writes it, whichever store
// merges the batch: a record that fits exactly is stored, one byte more is refused whole, and a
// stale batch is ignored and counted.
TEST_F(LimitsTest, APreferencesRecordIsMeasuredAsTheServerWritesIt) {
    const std::string uid = Plain().Login("aid-prefs-limit")["data"]["uid"];
    auto stored = [&] {
        return Json::parse(
            Store().Transact([&](Server::StoreTx& tx) { return tx.FindAccount(uid); })->preferencesJson);
    };
    Json merged = stored();
    merged["data_ver"] = 1;
    merged["usePropTimes"] = 7;
    Restart("", "", "max_preferences_bytes = " + std::to_string(merged.dump().size()));
    auto c = Plain();
    c.Login("aid-prefs-limit", "umid", uid);
    auto batch = [&](int dataVer, int props) {
        c.Send("C2S_preferences", {{"data_ver", dataVer}, {"usePropTimes", props}});
        ASSERT_EQ(c.Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
    };
    batch(1, 7); // exactly the limit
    EXPECT_EQ(stored()["usePropTimes"], 7);
    batch(2, 10); // one digit more
    EXPECT_EQ(stored()["data_ver"], 1);
    batch(1, 8); // stale
    EXPECT_EQ(stored()["usePropTimes"], 7);
    EXPECT_NE(Metrics().find("pinvale_stale_preferences_total 1"), std::string::npos);
}

TEST_F(LimitsTest, StoredClientDataIsBoundedAndOldReportsExpire) {
    Restart("", "",
            "max_stored_json = 256\nmax_counter_names = 2\nmax_pushes_per_account = 2\nevent_retention_days "
            "= 30");
    auto c = Plain();
    std::string uid = c.Login("aid-disk")["data"]["uid"];
    // Event and counter messages are sent without reading an answer. Requests are handled in
    // order, so this answer shows that the earlier ones are done.
    auto sync = [&] { ASSERT_EQ(c.Request("C2S_get_counter", {{"name", "a"}})["type"], "S2C_get_counter"); };
    // 300 characters exceed the 256 allowed, so only the small event after it is stored.
    c.Send("C2S_ad_event", {{"sdk", "max"}, {"name", std::string(300, 'x')}});
    c.Send("C2S_ad_event", {{"sdk", "max"}, {"name", "small"}});
    // Three pushes with room for two leave two, and the oversized one after them must not change
    // that.
    for (int i = 0; i < 3; ++i)
        c.Request("C2S_push", {{"type", "daily"}, {"content", std::to_string(i)}});
    c.Request("C2S_push", {{"type", "daily"}, {"content", std::string(300, 'x')}});
    for (const char* name : {"one", "two", "three"})
        c.Send("C2S_add_counter", {{"name", name}, {"cnt", 1}, {"type", "all"}});
    c.Send("C2S_add_counter", {{"name", std::string(65, 'n')}, {"cnt", 1}, {"type", "all"}});
    sync();
    Store().Transact([&](Server::StoreTx& tx) {
        EXPECT_EQ(tx.CountAdEvents(uid), 1);
        EXPECT_EQ(tx.CountPushes(uid), 2);
        EXPECT_EQ(tx.Counter("one", "all"), 1);
        EXPECT_EQ(tx.Counter("two", "all"), 1);
        EXPECT_EQ(tx.Counter("three", "all"), 0); // a third name of the same account
        EXPECT_EQ(tx.Counter(std::string(65, 'n'), "all"), 0);
    });
    // Another account has names of its own.
    auto d = Plain();
    d.Login("aid-disk-2");
    d.Send("C2S_add_counter", {{"name", "three"}, {"cnt", 1}, {"type", "all"}});
    // The limit on names is per account, but the counter is not. The first account's refused
    // attempt has left nothing in it, so the count is exactly 1.
    EXPECT_EQ(d.Request("C2S_get_counter", {{"name", "three"}})["data"]["cnt"], 1);

    // 31 days, one more than event_retention_days, so what was stored so far has expired.
    clock_->Advance(31LL * 24 * 3600 * 1000);
    c.Send("C2S_ad_event", {{"sdk", "max"}, {"name", "recent"}});
    sync(); // the group after this one prunes
    sync();
    Store().Transact([&](Server::StoreTx& tx) {
        // The one left is "recent", stored after the clock moved. The "small" event is gone, and
        // so are both pushes.
        EXPECT_EQ(tx.CountAdEvents(uid), 1);
        EXPECT_EQ(tx.CountPushes(uid), 0);
        EXPECT_EQ(tx.Counter("one", "all"), 1); // all-time counters stay
    });
}

TEST_F(LimitsTest, NewAccountsPerAddressAndInviteRewardsPerDay) {
    // The inviter and three invitees use up the 4 new accounts of this address, so the next
    // unknown device is refused and told how long to wait.
    Restart("new_accounts_per_address = 4\ninvite_rewards_per_day = 2");
    auto inviter = Plain();
    std::string code = inviter.Login("aid-inviter")["data"]["invite_code"];
    std::vector<std::unique_ptr<TestClient>> invitees;
    for (int i = 0; i < 3; ++i) {
        invitees.push_back(std::make_unique<TestClient>(server_->PlainPort(), false));
        ASSERT_TRUE(LoggedIn(invitees.back()->Login("aid-invitee-" + std::to_string(i)))) << i;
    }
    Json fifth = Plain().Login("aid-fifth");
    EXPECT_EQ(fifth["err"], "RELOGIN MUST DELAY");
    EXPECT_GT(fifth["data"]["must_delay"].get<double>(), 0);
    EXPECT_TRUE(LoggedIn(invitees[0]->Login("aid-invitee-0"))); // a known device still logs in

    EXPECT_TRUE(invitees[0]->Request("C2S_invited", {{"code", code}}).value("err", "").empty());
    EXPECT_TRUE(invitees[1]->Request("C2S_invited", {{"code", code}}).value("err", "").empty());
    // The third reward for the same inviter on one day, with 2 allowed. The same request succeeds
    // after the clock has moved on by a day.
    Json capped = invitees[2]->Request("C2S_invited", {{"code", code}});
    EXPECT_EQ(capped["err"], "INVITE LIMIT");
    clock_->Advance(24LL * 3600 * 1000);
    EXPECT_TRUE(invitees[2]->Request("C2S_invited", {{"code", code}}).value("err", "").empty());
    // Three rewards of 800 make 2400, so the refused attempt has added nothing.
    EXPECT_EQ(inviter.Request("C2S_info", {{"fields", {"basic"}}})["data"]["basic"]["credit"], 3 * 800);
}

TEST_F(LimitsTest, OversizedHttpRequestsAndWhoMaySeeTheMetrics) {
    const uint16_t port = server_->PlainPort();
    // A header of 20 KiB is answered with 431, a body of 70 KiB with 413: each part of a request
    // has its own limit and its own status.
    EXPECT_EQ(Http(port, "/healthz", false, {{"X-Filler", std::string(20 * 1024, 'h')}}).first, 431);
    EXPECT_EQ(Http(port, "/healthz", false, {}, std::string(70 * 1024, 'b')).first, 413);
    EXPECT_EQ(Http(port, "/metrics").first, 200); // loopback is allowed by default

    // An empty allow list takes away the access that loopback had by default, so only the token
    // opens the metrics. No token and a wrong one get the same 403.
    Restart("", "[metrics]\nallow = []\ntoken = \"s3cret\"");
    EXPECT_EQ(Http(server_->PlainPort(), "/metrics").first, 403);
    EXPECT_EQ(Http(server_->PlainPort(), "/metrics", false, {{"Authorization", "Bearer wrong"}}).first, 403);
    EXPECT_EQ(Http(server_->PlainPort(), "/metrics", false, {{"Authorization", "Bearer s3cret"}}).first, 200);
}

// Client text in log lines: no forged lines, no endless lines.
TEST_F(LimitsTest, ClientTextCannotForgeOrFloodLogLines) {
    std::mutex mutex;
    std::vector<std::string> lines;
    Server::ServerLog::SetLevel(Server::LogLevel::Info);
    Server::ServerLog::SetSink([&](Server::LogLevel, const std::string& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    });
    // Declared after lines and mutex and so destroyed before them: the sink is gone before the
    // locals it writes to.
    struct Restore {
        ~Restore() {
            Server::ServerLog::SetSink({});
            Server::ServerLog::SetLevel(Server::LogLevel::Error);
        }
    } restore;
    // Holds a line break followed by text that looks like a log line, then a carriage return and
    // an escape sequence that a terminal would act on.
    const std::string forged = "x\n[Server]info admin: redemption 1 status=1\r\x1b[2J";
    auto c = Plain();
    // The text goes in by several ways, as a uid, a counter name, a preference key and a raw
    // binary message, because each can end up in a different log line. The 5000 extra characters
    // test the length limit as well.
    c.Login("aid-log", "umid", forged + std::string(5000, 'u'));
    c.Send("C2S_add_counter", {{"name", forged}, {"cnt", 1000}});
    c.Send("C2S_preferences", {{"data_ver", 1}, {forged + std::string(5000, 'k'), 1}});
    c.SendBinary("\x02" + forged);
    // Takes the answer to the raw message off the connection, so that the next Request reads the
    // heartbeat's own.
    c.Receive();
    EXPECT_EQ(c.Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
    // Held while the lines are checked, because the server is still running and may log more.
    std::lock_guard lock(mutex);
    int quoting = 0;
    for (const auto& line : lines) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and
        // wrongly count as control characters.
        for (char ch : line)
            EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << line;
        EXPECT_LT(line.size(), 512u) << line;
        // Looks for a backslash and the letter n, the escaped form, not for a real line break.
        quoting += line.find("x\\n[Server]info admin") != std::string::npos;
    }
    EXPECT_GE(quoting, 3); // the forged text is there, escaped
}

// Log lines that collect what the tests' servers write.
class LogLines {
public:
    LogLines() {
        Server::ServerLog::SetLevel(Server::LogLevel::Info);
        Server::ServerLog::SetSink([this](Server::LogLevel, const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogLines() {
        Server::ServerLog::SetSink({});
        Server::ServerLog::SetLevel(Server::LogLevel::Error);
    }
    std::vector<std::string> Matching(const std::string& part) {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& line : lines_)
            if (line.find(part) != std::string::npos) out.push_back(line);
        return out;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// A flood of rejected messages writes a bounded number of lines, and the next one says how many
// were left out.
TEST_F(LimitsTest, RefusalsAreLoggedAtABoundedRateWithACount) {
    LogLines log;
    int64_t nowMs = 0;
    Server::ServerLog::SetRefusalClock([&] { return nowMs; });
    struct Restore {
        ~Restore() { Server::ServerLog::SetRefusalClock({}); }
    } restore;
    auto c = Plain();
    ASSERT_TRUE(LoggedIn(c.Login("aid-refused")));
    for (int i = 0; i < 50; ++i)
        c.Send("C2S_add_counter", {{"name", "n"}, {"cnt", 0}});
    ASSERT_EQ(c.Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
    EXPECT_EQ(log.Matching("counter rejected").size(), static_cast<size_t>(Server::ServerLog::RefusalBurst));
    nowMs += 1000;
    c.Send("C2S_add_counter", {{"name", "n"}, {"cnt", 0}});
    ASSERT_EQ(c.Request("C2S_heartbeat", nullptr)["type"], "S2C_heartbeat");
    auto lines = log.Matching("counter rejected");
    ASSERT_EQ(lines.size(), static_cast<size_t>(Server::ServerLog::RefusalBurst) + 1);
    EXPECT_NE(lines.back().find("(30 more refusals not logged)"), std::string::npos) << lines.back();
}

// A full disk: the log keeps the database's reason, /healthz says the server cannot store, and
// both recover once writes go through again.
TEST_F(LimitsTest, WhileWritesFailTheHealthCheckSaysSo) {
    auto* sqlite = dynamic_cast<Server::SqliteStore*>(&Store());
    if (!sqlite) GTEST_SKIP() << "SQLite's page limit stands for a full disk";
    LogLines log;
    auto c = Plain();
    std::string uid = c.Login("aid-disk")["data"]["uid"];
    auto limitPages = [&](const std::string& pages) {
        Store().Transact([&](Server::StoreTx&) {
            const std::string sql = "PRAGMA max_page_count = " + pages;
            sqlite3_exec(sqlite->Handle(), sql.c_str(), nullptr, nullptr, nullptr);
        });
    };
    sqlite3_stmt* count = sqlite->Statement("PRAGMA page_count");
    int64_t pages = 0;
    Store().Transact([&](Server::StoreTx&) {
        sqlite3_step(count);
        pages = sqlite3_column_int64(count, 0);
        sqlite3_reset(count);
    });
    limitPages(std::to_string(pages)); // no page more: as a full disk
    Json events = Json::array();
    for (int i = 0; i < 100; ++i)
        events.push_back({{"e", std::string(60, 'e') + std::to_string(i)}, {"times", 1}});
    c.Send("C2S_user_event", {{"session_time", 1}, {"events", events}});
    EXPECT_EQ(c.WaitClose(), 1011);
    auto health = Http(server_->PlainPort(), "/healthz");
    EXPECT_EQ(health.first, 503);
    EXPECT_NE(health.second.find("full"), std::string::npos) << health.second;
    auto failed = log.Matching("handler failed");
    ASSERT_FALSE(failed.empty());
    EXPECT_NE(failed.front().find("full"), std::string::npos) << failed.front();

    limitPages("1073741823");
    auto again = Plain();
    ASSERT_TRUE(LoggedIn(again.Login("aid-disk")));
    EXPECT_EQ(Http(server_->PlainPort(), "/healthz"), std::make_pair(200, std::string("ok")));
}

// The commit of a group that fails says why, and the store reports the failure until a write
// goes through again.
TEST(StoreWriterTest, AFailedGroupCommitLogsTheDatabasesReason) {
    auto dir = MakeTempDir();
    {
        LogLines log;
        Server::SqliteStore store(dir / "w.db");
        Server::StoreWriter writer(store, {}, 1);
        writer.Start();
        auto run = [&](const std::function<void(Server::StoreTx&)>& work) {
            std::promise<bool> durable;
            writer.Post([&] {
                store.Transact(work);
                return Server::StoreWriter::Delivery([&](bool ok) { durable.set_value(ok); });
            });
            return durable.get_future().get();
        };
        // A check left to the commit fails it: the whole group is refused there.
        EXPECT_FALSE(run([&](Server::StoreTx& tx) {
            sqlite3_exec(store.Handle(), "PRAGMA defer_foreign_keys = ON", nullptr, nullptr, nullptr);
            tx.BindDevice("aid", "umid", "no-such-account", 1);
        }));
        auto lines = log.Matching("could not be committed");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("a group of 1 could not be committed: sqlite: commit: FOREIGN KEY"),
                  std::string::npos)
            << lines[0];
        EXPECT_NE(writer.WriteFailure(), "");
        Server::Account a;
        a.uid = "00000000000000a1";
        a.inviteCode = "AAAAAAA1";
        EXPECT_TRUE(run([&](Server::StoreTx& tx) { tx.CreateAccount(a); }));
        EXPECT_EQ(writer.WriteFailure(), "");
        writer.Stop();
    }
    std::filesystem::remove_all(dir);
}

// An operator hears at start that the certificate has run out or soon will.
TEST(CertificateTest, AnExpiredOrExpiringCertificateIsReported) {
    auto dir = MakeTempDir();
    const int64_t now = std::time(nullptr);
    struct Case {
        int validDays;
        const char* expect; // empty: no warning
    };
    for (const Case& k : {Case{-2, "has expired"}, Case{5, "expires in"}, Case{825, ""}}) {
        Server::CertGenerator::Generate(dir / "c.crt", dir / "c.key", k.validDays);
        std::string warning = Server::CertGenerator::ExpiryWarning(dir / "c.crt", now);
        if (*k.expect)
            EXPECT_NE(warning.find(k.expect), std::string::npos) << k.validDays << ": " << warning;
        else
            EXPECT_EQ(warning, "") << k.validDays;
    }
    EXPECT_EQ(Server::CertGenerator::ExpiryWarning(dir / "missing.crt", now), "");
    std::filesystem::remove_all(dir);
}

TEST_F(LimitsTest, TheServerWarnsAtStartOfAnExpiredCertificate) {
    // Run out two days before the server's clock.
    const int64_t aheadDays = (std::time(nullptr) - kStartMs / 1000) / 86400;
    Server::CertGenerator::Generate(dir_ / "tls/server.crt", dir_ / "tls/server.key",
                                    -static_cast<int>(aheadDays) - 2);
    LogLines log;
    Restart();
    EXPECT_EQ(log.Matching("has expired").size(), 1u);
}

} // namespace
} // namespace ServerTest
