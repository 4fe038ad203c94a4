#include "Listener.h"

#include "HttpConnection.h"
#include "ServerLog.h"

#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>

namespace Server {

namespace beast = boost::beast;
namespace net = boost::asio;
using tcp = net::ip::tcp;

Listener::Listener(net::io_context& ioc, const tcp::endpoint& endpoint, ServerContext& context,
                   net::ssl::context* tls)
    : ioc_(ioc), acceptor_(net::make_strand(ioc)), context_(context), tls_(tls) {
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(net::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(net::socket_base::max_listen_connections);
    port_ = acceptor_.local_endpoint().port();
}

void Listener::Start() {
    Accept();
}

void Listener::Stop() {
    net::post(acceptor_.get_executor(), [self = shared_from_this()] {
        boost::system::error_code ignored;
        self->acceptor_.close(ignored);
    });
}

void Listener::Accept() {
    acceptor_.async_accept(net::make_strand(ioc_),
                           beast::bind_front_handler(&Listener::OnAccept, shared_from_this()));
}

void Listener::OnAccept(boost::system::error_code ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted || !acceptor_.is_open()) return;
    if (ec) {
        // Out of descriptors and the like: keep listening, the next accept may succeed.
        ServerLog::Warning("accept failed: {}", ec.message());
        return Accept();
    }
    boost::system::error_code endpointError;
    auto remote = socket.remote_endpoint(endpointError);
    std::string address = endpointError ? std::string("unknown") : remote.address().to_string();
    socket.set_option(tcp::no_delay(true), endpointError);
    if (!tls_) {
        std::make_shared<HttpConnection<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)), context_,
                                                            false, address)
            ->Start();
    } else {
        auto stream = std::make_shared<beast::ssl_stream<beast::tcp_stream>>(std::move(socket), *tls_);
        beast::get_lowest_layer(*stream).expires_after(std::chrono::seconds(30));
        stream->async_handshake(net::ssl::stream_base::server,
                                [stream, address, &context = context_](beast::error_code hec) {
                                    if (hec) return;
                                    std::make_shared<HttpConnection<beast::ssl_stream<beast::tcp_stream>>>(
                                        std::move(*stream), context, true, address)
                                        ->Start();
                                });
    }
    Accept();
}

} // namespace Server
