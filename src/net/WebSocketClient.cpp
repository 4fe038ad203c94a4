/*
 * Runs a ws or wss connection as a chain of asynchronous steps: resolve, TCP connect, TLS
 * handshake for wss, WebSocket handshake, then a read loop beside a write queue. Each completion
 * handler starts the next step or hands its error to Fail, and nothing advances unless the
 * io_context is run or polled. The Session template serves both stream types, and Create picks one
 * from the parsed URL. Frames are accepted from the open notification until a close or failure.
 * The flags closing_ and finished_ reduce a requested close, a peer's close and an error to a
 * single outcome.
 */
#include "net/WebSocketClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <deque>
#include <stdexcept>

namespace Quillon {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

WebSocketUrl WebSocketUrl::Parse(const std::string& url) {
    WebSocketUrl out;
    std::string rest;
    if (url.rfind("wss://", 0) == 0) {
        out.secure = true;
        rest = url.substr(6);
    } else if (url.rfind("ws://", 0) == 0) {
        rest = url.substr(5);
    } else {
        throw std::invalid_argument("not a WebSocket URL: " + url);
    }
    const auto slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    out.target = slash == std::string::npos ? "/" : rest.substr(slash);
    std::string port;
    // A bracketed IPv6 address has colons of its own, so the port is looked for only behind the
    // bracket: in [::1]:9000 the bracket closes at index 4, which gives host ::1 and port 9000.
    if (!authority.empty() && authority.front() == '[') { // [::1]:port
        const auto close = authority.find(']');
        if (close == std::string::npos) throw std::invalid_argument("bad host in " + url);
        out.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size() && authority[close + 1] == ':') port = authority.substr(close + 2);
    } else {
        const auto colon = authority.rfind(':');
        out.host = authority.substr(0, colon);
        if (colon != std::string::npos) port = authority.substr(colon + 1);
    }
    if (out.host.empty()) throw std::invalid_argument("no host in " + url);
    out.port = port.empty() ? (out.secure ? "443" : "80") : port;
    return out;
}

// Leaves the connection itself running: reads and writes go on, and their events are discarded
// because each call site tests its callback first. Ending the connection still takes Close.
void WebSocketClient::DetachAll() {
    OnOpen = nullptr;
    OnClosed = nullptr;
    OnMessage = nullptr;
    OnBinary = nullptr;
    OnError = nullptr;
    OnErrorDesc = nullptr;
}

namespace {

struct Frame {
    bool binary;
    std::string bytes;
};

// The connection for one stream type: plain TCP or TLS over TCP.
template <class Stream> class Session final : public WebSocketClient {
public:
    Session(asio::io_context& ioc, std::string url, WebSocketUrl parsed, const WebSocketOptions& options,
            std::unique_ptr<asio::ssl::context> tls)
        : WebSocketClient(std::move(url)), parsed_(std::move(parsed)), options_(options),
          tls_(std::move(tls)), resolver_(ioc.get_executor()), ws_(MakeStream(ioc)) {}

    void Open() override {
        if (started_) throw std::logic_error("WebSocket already opened");
        started_ = true;
        auto self = Self();
        resolver_.async_resolve(parsed_.host, parsed_.port,
                                [self](beast::error_code ec, tcp::resolver::results_type results) {
                                    self->OnResolve(ec, std::move(results));
                                });
    }

    void SendText(std::string text) override { Queue({false, std::move(text)}); }
    void SendBinary(std::vector<std::uint8_t> bytes) override {
        Queue({true, std::string(bytes.begin(), bytes.end())});
    }

    void Close() override {
        if (closing_ || finished_) return;
        closing_ = true;
        if (!open_) {
            // Not open yet: cancel what is under way; the failure is reported as closed.
            beast::error_code ignored;
            beast::get_lowest_layer(ws_).socket().close(ignored);
            return;
        }
        // Frames accepted before the close (the last preferences batch at quit) still go out.
        if (writing_ || !outbox_.empty()) return;
        StartClose();
    }

    bool Finished() const override { return finished_; }

private:
    static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

    auto MakeStream(asio::io_context& ioc) {
        if constexpr (kTls)
            return websocket::stream<Stream>(ioc.get_executor(), *tls_);
        else
            return websocket::stream<Stream>(ioc.get_executor());
    }

    // Each completion handler captures this pointer, so the session outlives its owner's reference
    // until the last pending operation has completed. It works only on an object held by a
    // shared_ptr, as Create returns.
    std::shared_ptr<Session> Self() { return std::static_pointer_cast<Session>(shared_from_this()); }

    void Fail(beast::error_code ec, const char* stage) {
        if (finished_) return;
        // Set before the callbacks run, so a handler that calls back in finds the session ended:
        // Close returns at once and sending throws.
        finished_ = true;
        if (closing_ && !open_) {
            // Closed by us before it opened.
            if (OnClosed) OnClosed(*this, static_cast<std::uint16_t>(websocket::close_code::normal), "");
            return;
        }
        const std::string text = std::string(stage) + ": " + ec.message();
        if (OnErrorDesc) OnErrorDesc(*this, text);
        if (OnError) OnError(*this, text);
    }

    void OnResolve(beast::error_code ec, tcp::resolver::results_type results) {
        if (ec) return Fail(ec, "resolve");
        auto& tcpStream = beast::get_lowest_layer(ws_);
        // The limit starts after the name is resolved and covers the TCP connect alone. With the
        // default options, connect, TLS and WebSocket handshake get 5 seconds each, so up to 15 in
        // all for wss.
        tcpStream.expires_after(options_.connectTimeout);
        auto self = Self();
        tcpStream.async_connect(results,
                                [self](beast::error_code e, const tcp::endpoint&) { self->OnConnect(e); });
    }

    void OnConnect(beast::error_code ec) {
        if (ec) return Fail(ec, "connect");
        // OnResolve does not look at closing_, so a Close during the lookup can still be followed
        // by a successful connect. This check ends it, and Fail reports it as a normal close.
        if (closing_) return Fail(asio::error::operation_aborted, "connect");
        if constexpr (kTls) {
            auto& ssl = ws_.next_layer();
            // Sends the host name in the TLS hello, so a server with several names can pick the
            // right certificate. This and the verification settings must be in place before the
            // handshake starts.
            if (!SSL_set_tlsext_host_name(ssl.native_handle(), parsed_.host.c_str()))
                return Fail(
                    beast::error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category()),
                    "tls");
            ssl.set_verify_mode(asio::ssl::verify_peer);
            ssl.set_verify_callback(asio::ssl::host_name_verification(parsed_.host));
            beast::get_lowest_layer(ws_).expires_after(options_.requestTimeout);
            auto self = Self();
            ssl.async_handshake(asio::ssl::stream_base::client,
                                [self](beast::error_code e) { self->OnTls(e); });
        } else {
            OnTls({});
        }
    }

    void OnTls(beast::error_code ec) {
        if (ec) return Fail(ec, "tls handshake");
        // From here the WebSocket layer does the timing, and the TCP stream's own timer must be
        // off so the two do not interfere. The handshake limit also bounds the closing handshake.
        // With no idle limit and no pings, a silent peer is not noticed here.
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = options_.requestTimeout;
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws_.set_option(timeouts);
        std::string host = parsed_.host;
        if (!((kTls && parsed_.port == "443") || (!kTls && parsed_.port == "80"))) host += ":" + parsed_.port;
        auto self = Self();
        ws_.async_handshake(host, parsed_.target, [self](beast::error_code e) { self->OnHandshake(e); });
    }

    void OnHandshake(beast::error_code ec) {
        if (ec) return Fail(ec, "handshake");
        if (closing_) return Fail(asio::error::operation_aborted, "handshake");
        open_ = true;
        // The handler may already send, since open_ is set. Such a frame starts its write at once,
        // and the Write below then returns because writing_ is true.
        if (OnOpen) OnOpen(*this);
        Read();
        Write();
    }

    void Read() {
        auto self = Self();
        ws_.async_read(buffer_, [self](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (ec == websocket::error::closed) return Closed();
        if (ec) {
            if (closing_) return Closed();
            return Fail(ec, "read");
        }
        const auto data = buffer_.cdata();
        const auto* begin = static_cast<const char*>(data.data());
        if (ws_.got_binary()) {
            if (OnBinary) OnBinary(*this, std::vector<std::uint8_t>(begin, begin + data.size()));
        } else if (OnMessage) {
            OnMessage(*this, std::string(begin, data.size()));
        }
        // The next read appends to buffer_, so without this the following message would arrive
        // with this one in front of it.
        buffer_.consume(buffer_.size());
        if (!finished_) Read();
    }

    void Closed() {
        if (finished_) return;
        finished_ = true;
        const auto& reason = ws_.reason();
        if (OnClosed)
            OnClosed(*this, static_cast<std::uint16_t>(reason.code), std::string(reason.reason.c_str()));
    }

    void StartClose() {
        auto self = Self();
        ws_.async_close(websocket::close_code::normal,
                        [self](beast::error_code ec) { self->OnCloseDone(ec); });
    }

    void OnCloseDone(beast::error_code ec) {
        // The read loop sees the close too; whichever comes first reports it.
        if (ec && ec != websocket::error::closed && ec != asio::error::operation_aborted)
            return Fail(ec, "close");
        Closed();
    }

    void Queue(Frame frame) {
        // Checked before the frame is stored, so a refused frame leaves the queue unchanged.
        // During a close new frames are refused too, which lets the queue drain.
        if (!open_ || finished_ || closing_) throw std::logic_error("WebSocket is not open");
        outbox_.push_back(std::move(frame));
        // A size of 1 means the queue was empty and idle; otherwise the completion handler of the
        // running write gets to this frame in order.
        if (outbox_.size() == 1) Write();
    }

    void Write() {
        if (outbox_.empty() || writing_ || !open_) return;
        writing_ = true;
        ws_.binary(outbox_.front().binary);
        auto self = Self();
        // The buffer only points into the front frame, so that frame stays queued until the
        // handler pops it. Adding to the back of a deque does not move it.
        ws_.async_write(asio::buffer(outbox_.front().bytes), [self](beast::error_code ec, std::size_t) {
            self->writing_ = false;
            self->outbox_.pop_front();
            if (ec) {
                if (!self->closing_) return self->Fail(ec, "write");
                return self->Closed();
            }
            // Completes a Close that found frames waiting. With two queued, the first completion
            // leaves one and writes it, and the second empties the queue and starts the closing
            // handshake.
            if (self->closing_ && self->outbox_.empty()) return self->StartClose();
            self->Write();
        });
    }

    WebSocketUrl parsed_;
    WebSocketOptions options_;
    std::unique_ptr<asio::ssl::context> tls_; // before ws_, which refers to it
    tcp::resolver resolver_;
    websocket::stream<Stream> ws_;
    beast::flat_buffer buffer_;
    std::deque<Frame> outbox_;
    bool started_ = false;
    // Stays true after the connection ends; Fail uses it to tell a connection given up early from
    // one that broke.
    bool open_ = false;
    bool closing_ = false;
    bool writing_ = false;
    bool finished_ = false;
};

std::unique_ptr<asio::ssl::context> MakeTlsContext(const WebSocketOptions& options) {
    auto ctx = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
    ctx->set_default_verify_paths();
    // Adds to the system store and does not replace it. A file that cannot be loaded throws, so
    // Create then fails before a session exists.
    if (!options.caFile.empty()) ctx->load_verify_file(options.caFile);
    ctx->set_verify_mode(asio::ssl::verify_peer);
    return ctx;
}

} // namespace

std::shared_ptr<WebSocketClient> WebSocketClient::Create(asio::io_context& ioc, const std::string& url,
                                                         const WebSocketOptions& options) {
    WebSocketUrl parsed = WebSocketUrl::Parse(url);
    if (parsed.secure)
        return std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(
            ioc, url, std::move(parsed), options, MakeTlsContext(options));
    return std::make_shared<Session<beast::tcp_stream>>(ioc, url, std::move(parsed), options, nullptr);
}

} // namespace Quillon
