#pragma once
// One WebSocket connection (Boost.Beast) driven by an io_context that the main loop polls, so
// every notification arrives on the main thread. "wss:" URLs use TLS with certificate and
// host-name verification against the system store plus an optional extra CA file; verification
// is never switched off.
#include <boost/asio/io_context.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillon {

struct WebSocketUrl {
    bool secure = false;
    std::string host;
    std::string port;
    std::string target; // path and query, at least "/"

    // Accepts ws://host[:port][/path] and wss://…; anything else throws std::invalid_argument.
    static WebSocketUrl Parse(const std::string& url);
};

struct WebSocketOptions {
    std::chrono::seconds connectTimeout{5};
    std::chrono::seconds requestTimeout{5};
    std::string caFile; // extra trusted CA certificates (PEM), for our own test certificates
};

class WebSocketClient : public std::enable_shared_from_this<WebSocketClient> {
public:
    using OpenFunc = std::function<void(WebSocketClient&)>;
    using ClosedFunc = std::function<void(WebSocketClient&, std::uint16_t code, const std::string& message)>;
    using TextFunc = std::function<void(WebSocketClient&, const std::string& text)>;
    using BinaryFunc = std::function<void(WebSocketClient&, const std::vector<std::uint8_t>& bytes)>;
    using ErrorFunc = std::function<void(WebSocketClient&, const std::string& error)>;

    OpenFunc OnOpen;
    ClosedFunc OnClosed;
    TextFunc OnMessage;
    BinaryFunc OnBinary;
    ErrorFunc OnError;
    ErrorFunc OnErrorDesc;

    static std::shared_ptr<WebSocketClient> Create(boost::asio::io_context& ioc, const std::string& url,
                                                   const WebSocketOptions& options);
    virtual ~WebSocketClient() = default;

    const std::string& Url() const { return url_; }
    virtual void Open() = 0;
    // Frames written before the connection opened are refused (std::logic_error).
    virtual void SendText(std::string text) = 0;
    virtual void SendBinary(std::vector<std::uint8_t> bytes) = 0;
    // Starts a normal close once the frames already accepted are written; the closed
    // notification follows.
    virtual void Close() = 0;
    // Closed or failed: nothing more will happen on this connection.
    virtual bool Finished() const = 0;
    // Drops every callback: nothing more is reported.
    void DetachAll();

protected:
    explicit WebSocketClient(std::string url) : url_(std::move(url)) {}

private:
    std::string url_;
};

} // namespace Quillon
