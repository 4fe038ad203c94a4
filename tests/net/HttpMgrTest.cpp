/*
 * Runs HttpMgr against a small HTTP server on the loopback interface and checks answers, error
 * rules, the time limit, form posts and the picture cache. The server works on its own thread and
 * picks its reply by the request target, while the test thread steps frames until a callback has
 * filled its result. Hit counts and the last body are shared between the two threads under a
 * mutex.
 */
#include "NetFixture.h"

#include "net/HttpMgr.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <poll.h>
#include <sys/socket.h>

using namespace Quillon;

namespace {
namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

// A 2x1 RGBA picture.
const std::vector<std::uint8_t> kPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4,
    0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x42, 0xff, 0x01, 0x0f, 0xf9, 0x03, 0xfd, 0x85, 0x11, 0x99, 0x76, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Answers requests one connection at a time on a loopback port until destroyed.
class TinyHttpServer {
public:
    // Port 0 lets the system choose a free port, which Url then reads back from the acceptor. The
    // thread starts in the constructor body, once every member it uses exists.
    TinyHttpServer() : acceptor_(ioc_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        thread_ = std::thread([this] { Run(); });
    }
    // The flag is set first so that Run ends after the current connection; the shutdown then wakes
    // a read blocked in Serve, and the join keeps the members alive until the thread is done.
    ~TinyHttpServer() {
        stop_ = true;
        // Shut down rather than closed, because the socket object on the server thread still owns
        // the descriptor.
        if (const int fd = current_.load(); fd >= 0) ::shutdown(fd, SHUT_RDWR);
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + path;
    }
    int Hits(const std::string& target) {
        std::lock_guard lock(mutex_);
        // operator[] adds a zero for a target not seen yet, so an unrequested path reads as 0
        // hits; this is also why the method is not const.
        return hits_[target];
    }
    std::string LastBody() {
        std::lock_guard lock(mutex_);
        return lastBody_;
    }

private:
    void Run() {
        while (!stop_) {
            pollfd pfd{acceptor_.native_handle(), POLLIN, 0};
            // accept would block without end, so the wait is cut into 50 ms slices, and an idle
            // server notices the stop flag within about that time.
            if (::poll(&pfd, 1, 50) <= 0) continue; // re-check the stop flag
            boost::system::error_code ec;
            tcp::socket socket = acceptor_.accept(ec);
            if (ec) continue;
            current_ = socket.native_handle();
            Serve(socket);
            // Cleared before socket leaves scope and closes the descriptor, whose number the
            // system may then give to something else.
            current_ = -1;
        }
    }

    // Handles one request per connection; the connection closes when Run drops the socket after
    // this returns.
    void Serve(tcp::socket& socket) {
        boost::beast::flat_buffer buffer;
        http::request<http::string_body> req;
        boost::system::error_code ec;
        http::read(socket, buffer, req, ec);
        if (ec) return;
        const std::string target(req.target());
        {
            // The lock covers only the bookkeeping, as holding it through the "/slow" wait would
            // block Hits and LastBody. Counting comes before the answer, so a client that has its
            // answer is already counted.
            std::lock_guard lock(mutex_);
            ++hits_[target];
            lastBody_ = req.body();
        }
        if (target == "/slow") {
            http::read(socket, buffer, req, ec); // no answer: waits until the client gives up
            return;
        }
        // 11 is Beast's notation for HTTP/1.1.
        http::response<http::vector_body<std::uint8_t>> res{http::status::ok, 11};
        const auto text = [&](const std::string& s) { res.body().assign(s.begin(), s.end()); };
        if (target == "/ok")
            text("hello");
        else if (target == "/error")
            text("error");
        else if (target == "/form")
            text(req.body());
        else if (target == "/pic.png")
            res.body() = kPng;
        else {
            res.result(http::status::not_found);
            text("nothing here");
        }
        // Sets Content-Length from the body, so it must come after the body is final.
        res.prepare_payload();
        http::write(socket, res, ec);
    }

    asio::io_context ioc_;
    tcp::acceptor acceptor_;
    std::atomic<bool> stop_{false};
    // Descriptor of the connection being served, or -1 when there is none.
    std::atomic<int> current_{-1};
    std::mutex mutex_;
    std::map<std::string, int> hits_;
    std::string lastBody_;
    std::thread thread_;
};

// done is separate from isError so that a callback that never ran cannot pass for a success.
struct Answer {
    bool done = false;
    bool isError = false;
    std::string text;
};

class HttpMgrTest : public NetTest::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // The previous test's runtime has quit, and that flag would otherwise carry over into this
        // test.
        SingletonMono<HttpMgr>::IsAppQuit = false;
    }
    HttpMgr& http() { return *HttpMgr::Instance(); }
    // The callback holds a reference, so the Answer must outlive the request; the text is copied
    // because the handler is only lent to the callback.
    HttpMgr::CallBack Into(Answer& a) {
        return [&a](bool isError, const DownloadHandler& h) {
            a.done = true;
            a.isError = isError;
            a.text = h.text;
        };
    }
    // Destroyed after TearDown has run, so the runtime is gone before the server stops.
    TinyHttpServer server;
};
} // namespace

TEST_F(HttpMgrTest, AnswersAndErrorRules) {
    Answer ok, missing, errorBody;
    ::testing::internal::CaptureStderr();
    http().Send(server.Url("/ok"), Into(ok), 5, false, std::nullopt);
    ASSERT_TRUE(StepUntil([&] { return ok.done; }));
    http().GetUrl(server.Url("/missing"), Into(missing), 5);
    ASSERT_TRUE(StepUntil([&] { return missing.done; }));
    // The server sends status 200 here with the body "error", so it is the text, not the status,
    // that makes this an error.
    http().GetUrl(server.Url("/error"), Into(errorBody), 5);
    ASSERT_TRUE(StepUntil([&] { return errorBody.done; }));
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(ok.isError);
    EXPECT_EQ(ok.text, "hello");
    EXPECT_TRUE(missing.isError);
    EXPECT_NE(log.find("[HttpMgr]" + server.Url("/missing") +
                       " Error: HTTP/1.1 404 Not Found Code: 404 Text: nothing here"),
              std::string::npos)
        << log;
    EXPECT_TRUE(errorBody.isError);
    EXPECT_NE(log.find("[HttpMgr]请求失败"), std::string::npos) << log;
}

TEST_F(HttpMgrTest, TimeOutIsAnError) {
    Answer slow;
    ::testing::internal::CaptureStderr();
    // The one-second limit must run out well before StepUntil's own five seconds.
    http().GetUrl(server.Url("/slow"), Into(slow), 1);
    const bool done = StepUntil([&] { return slow.done; });
    // The capture ends before the assertion, so a failure cannot leave stderr captured.
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(done);
    EXPECT_TRUE(slow.isError);
    // No response arrived, so there is no HTTP status to report and the code is 0.
    EXPECT_NE(log.find("Code: 0"), std::string::npos) << log;
}

TEST_F(HttpMgrTest, FormPostCarriesOneFieldWithAnEmptyName) {
    Answer nullMap, withMap;
    http().Send(server.Url("/form"), Into(nullMap), 5, true, std::nullopt);
    ASSERT_TRUE(StepUntil([&] { return nullMap.done; }));
    // An empty name and an empty value leave just the equals sign.
    EXPECT_EQ(nullMap.text, "=");
    std::map<std::string, ProjectApp::Protocol::Json> dic{{"a b", 1}, {"c", "d&e"}};
    http().Send(server.Url("/form"), Into(withMap), 5, true, dic);
    ASSERT_TRUE(StepUntil([&] { return withMap.done; }));
    // The whole map travels as one JSON value, {"a b":1,"c":"d&e"}. The space becomes '+', and '&'
    // becomes %26, so it cannot split the form into two fields.
    EXPECT_EQ(withMap.text, "=%7B%22a+b%22%3A1%2C%22c%22%3A%22d%26e%22%7D");
    // Without a callback nothing is sent.
    http().Send(server.Url("/form"), nullptr, 5, true, std::nullopt);
    EXPECT_EQ(server.Hits("/form"), 2);
}

TEST_F(HttpMgrTest, CachedPictureIsServedWithoutARequest) {
    Engine::SpritePtr first;
    bool firstDone = false;
    http().DownTexture(
        server.Url("/pic.png"), [&](Engine::SpritePtr p) { first = p, firstDone = true; }, true);
    ASSERT_TRUE(StepUntil([&] { return firstDone; }));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 2);
    EXPECT_EQ(first->Height(), 1);

    Engine::SpritePtr second;
    http().DownTexture(
        server.Url("/pic.png"), [&](Engine::SpritePtr p) { second = p; }, true);
    // Comparing pointers shows that the same sprite object is shared, not decoded again.
    EXPECT_EQ(second, first); // at once, from the cache
    EXPECT_EQ(server.Hits("/pic.png"), 1);

    bool failedDone = false;
    // Starts non-null, so the null below must come from the callback.
    Engine::SpritePtr failed = first;
    ::testing::internal::CaptureStderr();
    // "hello" arrives with status 200, so the download succeeds and only the decoding fails; the
    // callback must run all the same.
    http().DownTexture(
        server.Url("/ok"), [&](Engine::SpritePtr p) { failed = p, failedDone = true; }, true);
    const bool done = StepUntil([&] { return failedDone; });
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(done);
    EXPECT_EQ(failed, nullptr); // not a picture
}
