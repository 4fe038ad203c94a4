#pragma once
// An accepted connection before (or instead of) a WebSocket upgrade: HTTP requests one after the
// other on a keep-alive connection. An upgrade on a game path becomes a WsSession.
#include "ServerContext.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <memory>
#include <optional>

namespace Server {

template <class Stream>
class HttpConnection final : public Connection, public std::enable_shared_from_this<HttpConnection<Stream>> {
public:
    HttpConnection(Stream&& stream, ServerContext& context, bool tls, std::shared_ptr<ConnectionSlot> slot);
    ~HttpConnection() override;

    void Start();
    void Shutdown() override;

private:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;
    using Response = boost::beast::http::response<boost::beast::http::string_body>;

    void Read();
    void OnRead(boost::beast::error_code ec, std::size_t bytes);
    void Reply(Response response);
    // Who sent `req`: the player a trusted proxy names (PROXY header, or the forwarding headers of
    // a proxied request), else the peer.
    std::string ClientOf(const Request& req) const;

    Stream stream_;
    typename Stream::executor_type executor_; // kept apart: the stream moves into a WsSession
    bool upgraded_ = false;
    int served_ = 0; // requests answered on this connection
    ServerContext& context_;
    bool tls_;
    std::shared_ptr<ConnectionSlot> slot_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    std::shared_ptr<Response> pending_;
    uint64_t registryId_ = 0;
};

// The answer to a plain HTTP request (everything but the upgrade) from `peerAddress`.
boost::beast::http::response<boost::beast::http::string_body>
HttpAnswer(const ServerContext& context,
           const boost::beast::http::request<boost::beast::http::string_body>& req,
           const std::string& peerAddress);

} // namespace Server
