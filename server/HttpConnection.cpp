/*
 * Answers HTTP requests on one connection until it closes or is handed over to a WebSocket
 * session. Start registers the connection and begins a loop: Read parses one request, OnRead
 * decides what to do with it, and Reply writes the answer and returns to Read while keep-alive
 * holds. The pending handlers keep the object alive, so a connection with nothing left to read or
 * write goes away by itself. An accepted upgrade leaves the loop and takes the stream and the slot
 * with it.
 */
#include "HttpConnection.h"

#include "NetworkThreads.h"
#include "ServerLog.h"
#include "WsSession.h"

#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>

namespace Server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

namespace {
// The first request comes right after the connect; a kept-alive connection waits less for the next.
constexpr auto kFirstRequestTimeout = std::chrono::seconds(10);
LogEvery gSessionsFull{std::chrono::seconds(10)};

// The whole target must match: "/8006" without the final slash, or with a query after it, is no
// game path and ends as "not found".
bool IsGamePath(beast::string_view target) {
    return target == "/8006/" || target == "/8056/";
}

// /metrics tells about every player's activity: only the addresses or the token of the settings.
bool MetricsAllowed(const ServerSettings& settings, const http::request<http::string_body>& req,
                    const std::string& peerAddress) {
    for (const auto& allowed : settings.metricsAllow)
        if (allowed == peerAddress) return true;
    // With no token set, only the listed addresses get in; an empty token must not become one that
    // a request can match.
    if (settings.metricsToken.empty()) return false;
    auto auth = req[http::field::authorization];
    return std::string_view(auth.data(), auth.size()) == "Bearer " + settings.metricsToken;
}

// For refusals made without HttpAnswer. Turning keep-alive off makes Reply shut the socket down
// once the text is written.
http::response<http::string_body> Refusal(http::status status, unsigned version, const char* body) {
    http::response<http::string_body> res{status, version};
    res.set(http::field::server, "pinvale-server");
    res.set(http::field::content_type, "text/plain; charset=utf-8");
    res.keep_alive(false);
    res.body() = body;
    res.prepare_payload();
    return res;
}
} // namespace

http::response<http::string_body> HttpAnswer(const ServerContext& context,
                                             const http::request<http::string_body>& req,
                                             const std::string& peerAddress) {
    http::response<http::string_body> res;
    res.version(req.version());
    // Set after the version, because HTTP/1.0 and HTTP/1.1 express keep-alive differently.
    res.keep_alive(req.keep_alive());
    res.set(http::field::server, "pinvale-server");
    res.set(http::field::content_type, "text/plain; charset=utf-8");
    auto answer = [&](http::status status, std::string body) {
        res.result(status);
        res.body() = std::move(body);
        res.prepare_payload();
        return res;
    };
    if (req.method() != http::verb::get) return answer(http::status::not_found, "not found\n");
    std::string_view target(req.target().data(), req.target().size());
    if (target == "/healthz") {
        // A server that cannot store anything, or that drains, must be taken out of service.
        if (context.draining) return answer(http::status::service_unavailable, "draining\n");
        if (std::string why = context.writer.WriteFailure(); !why.empty())
            return answer(http::status::service_unavailable, "unhealthy: " + why + "\n");
        return answer(http::status::ok, "ok");
    }
    if (target == "/metrics") {
        if (!MetricsAllowed(context.settings, req, peerAddress))
            return answer(http::status::forbidden, "forbidden\n");
        res.set(http::field::content_type, "text/plain; version=0.0.4");
        return answer(http::status::ok, context.metrics.Text());
    }
    const std::string prefix = "/game_settings/";
    // Only the current version has a document: with tablesVersion "7", "/game_settings/7.json" is
    // served and "/game_settings/6.json" is not found.
    if (target == prefix + context.settings.tablesVersion + ".json")
        return answer(http::status::ok, context.settingsDocument);
    return answer(http::status::not_found, "not found\n");
}

template <class Stream>
HttpConnection<Stream>::HttpConnection(Stream&& stream, ServerContext& context, bool tls,
                                       std::shared_ptr<ConnectionSlot> slot)
    : stream_(std::move(stream)), executor_(stream_.get_executor()), context_(context), tls_(tls),
      slot_(std::move(slot)) {}

template <class Stream> HttpConnection<Stream>::~HttpConnection() {
    if (registryId_) context_.registry.Remove(registryId_);
}

// Separate from the constructor because weak_from_this yields nothing until a shared_ptr owns the
// object. The slot gets a weak reference, as a strong one would form a cycle: the connection owns
// the slot that holds the callback.
template <class Stream> void HttpConnection<Stream>::Start() {
    registryId_ = context_.registry.Add(this->weak_from_this());
    slot_->SetEvict([weak = this->weak_from_this()] {
        if (auto self = weak.lock()) self->Shutdown();
    });
    Read();
}

template <class Stream> void HttpConnection<Stream>::Read() {
    // A parser reads one message only, so each request gets a new one with its limits set again.
    // buffer_ stays, since it may already hold the start of the next request.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(context_.settings.maxHttpHeaderBytes));
    parser_->body_limit(static_cast<std::uint64_t>(context_.settings.maxHttpBodyBytes));
    // Reply sets no deadline of its own, so this one covers writing the answer as well as reading
    // the request.
    beast::get_lowest_layer(stream_).expires_after(
        served_ == 0 ? kFirstRequestTimeout : std::chrono::seconds(context_.settings.httpIdleTimeout));
    http::async_read(stream_, buffer_, *parser_,
                     beast::bind_front_handler(&HttpConnection::OnRead, this->shared_from_this()));
}

template <class Stream> void HttpConnection<Stream>::OnRead(beast::error_code ec, std::size_t) {
    // Both limit errors leave a connection that can still be written to, so the client learns the
    // reason. No request was released to take the version from, hence 11 for HTTP/1.1.
    if (ec == http::error::header_limit)
        return Reply(Refusal(http::status::request_header_fields_too_large, 11, "header too large\n"));
    if (ec == http::error::body_limit)
        return Reply(Refusal(http::status::payload_too_large, 11, "body too large\n"));
    if (ec) {
        beast::error_code ignored;
        beast::get_lowest_layer(stream_).socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
        return;
    }
    Request req = parser_->release();
    const std::string client = ClientOf(req);
    if (beast::websocket::is_upgrade(req)) {
        if (!IsGamePath(req.target())) return Reply(HttpAnswer(context_, req, client));
        // The session counts by the player's address from here on, as every per-address rule does.
        slot_->Readdress(client);
        // Reserved while this object still has the stream, because a refusal has to be written on
        // it.
        if (!context_.registry.ReserveSession()) {
            if (gSessionsFull.Due())
                ServerLog::Warning(
                    "upgrade from {} refused: max_sessions reached ({} more since the last report)", client,
                    gSessionsFull.Suppressed());
            return Reply(Refusal(http::status::service_unavailable, req.version(), "too many sessions\n"));
        }
        // From here on stream_ and slot_ are moved from, so neither Read nor Reply may run again.
        // The flag tells a Shutdown already queued, or still to come, to leave the socket alone.
        upgraded_ = true;
        auto session =
            std::make_shared<WsSession<Stream>>(std::move(stream_), context_, tls_, std::move(slot_));
        session->Start(std::move(req));
        return;
    }
    Reply(HttpAnswer(context_, req, client));
}

// An address set from the PROXY header wins over forwarding headers. It is worked out anew for
// each request, since a proxy may send several players' requests over one connection; it reads
// slot_, so it must run before the upgrade moves the slot.
template <class Stream> std::string HttpConnection<Stream>::ClientOf(const Request& req) const {
    if (slot_->Address() != slot_->Peer()) return slot_->Address(); // named by a PROXY header
    return ForwardedClient(req, slot_->Peer(), context_.trustedProxies).value_or(slot_->Peer());
}

template <class Stream> void HttpConnection<Stream>::Reply(Response response) {
    // async_write only refers to the response, so the member keeps it alive until the handler
    // runs. One member is enough because the next read starts after the write has finished.
    pending_ = std::make_shared<Response>(std::move(response));
    http::async_write(stream_, *pending_,
                      [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                          ++self->served_;
                          // Taken before the reset below, which destroys the response it asks.
                          bool again = !ec && self->pending_->keep_alive();
                          self->pending_.reset();
                          if (again) return self->Read();
                          beast::error_code ignored;
                          beast::get_lowest_layer(self->stream_)
                              .socket()
                              .shutdown(net::ip::tcp::socket::shutdown_both, ignored);
                      });
}

template <class Stream> void HttpConnection<Stream>::Shutdown() {
    // Posted so that the socket is touched only on the connection's own executor, whichever thread
    // calls. Closing makes a pending read or write finish with an error, which ends the loop.
    net::post(executor_, [self = this->shared_from_this()] {
        if (self->upgraded_) return;
        beast::error_code ignored;
        beast::get_lowest_layer(self->stream_).socket().close(ignored);
    });
}

// The member bodies are in this source file, so a further stream type needs its own line here to
// link.
template class HttpConnection<TcpStream>;
template class HttpConnection<TlsStream>;

} // namespace Server
