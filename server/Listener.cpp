#include "Listener.h"

#include "HttpConnection.h"
#include "ServerLog.h"

#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>

namespace Server {

namespace beast = boost::beast;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {
// A real client's handshake takes a few round trips; a socket that stalls in it holds a slot.
constexpr auto kHandshakeTimeout = std::chrono::seconds(10);
} // namespace

Listener::Listener(NetworkThreads& network, const tcp::endpoint& endpoint, ServerContext& context,
                   net::ssl::context* tls)
    : network_(network), acceptor_(network.First()), context_(context), tls_(tls),
      backoff_(acceptor_.get_executor()) {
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
        self->backoff_.cancel();
    });
}

void Listener::Accept() {
    acceptor_.async_accept(network_.Next(),
                           beast::bind_front_handler(&Listener::OnAccept, shared_from_this()));
}

void Listener::OnAccept(boost::system::error_code ec, NetSocket socket) {
    if (ec == net::error::operation_aborted || !acceptor_.is_open()) return;
    if (ec) {
        // Out of descriptors and the like: the pending connection stays queued, so an immediate
        // retry fails again at once. Pause, and report once per period.
        ++context_.metrics.acceptFailures;
        if (failureLog_.Due())
            ServerLog::Warning("accept failed: {} ({} more since the last report); retrying in {} ms",
                               ec.message(), failureLog_.Suppressed(), context_.settings.acceptBackoffMs);
        backoff_.expires_after(std::chrono::milliseconds(context_.settings.acceptBackoffMs));
        backoff_.async_wait([self = shared_from_this()](boost::system::error_code wec) {
            if (!wec && self->acceptor_.is_open()) self->Accept();
        });
        return;
    }
    boost::system::error_code endpointError;
    auto remote = socket.remote_endpoint(endpointError);
    std::string address = endpointError ? std::string("unknown") : remote.address().to_string();
    const char* refusal = "";
    if (auto slot = context_.registry.Admit(address, refusal))
        Serve(std::move(socket), std::move(slot));
    else {
        // Dropped at once: a socket in the upgrade or the TLS handshake costs as much as a session.
        ++context_.metrics.refusedConnections;
        if (refusalLog_.Due())
            ServerLog::Warning("connection from {} refused: {} ({} more since the last report)", address,
                               refusal, refusalLog_.Suppressed());
    }
    Accept();
}

void Listener::Serve(NetSocket socket, std::shared_ptr<ConnectionSlot> slot) {
    boost::system::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    // A fixed send buffer also bounds what the kernel holds for a peer that does not read.
    if (context_.settings.socketSendBuffer > 0)
        socket.set_option(net::socket_base::send_buffer_size(context_.settings.socketSendBuffer), ignored);
    TcpStream tcp(std::move(socket));
    tcp.rate_policy().Configure(context_.settings.readRate, context_.settings.readBurst);
    if (!tls_) {
        std::make_shared<HttpConnection<TcpStream>>(std::move(tcp), context_, false, std::move(slot))
            ->Start();
        return;
    }
    auto stream = std::make_shared<TlsStream>(std::move(tcp), *tls_);
    beast::get_lowest_layer(*stream).expires_after(kHandshakeTimeout);
    // Until the handshake is done the stream itself is all there is to close.
    auto handshaking = std::make_shared<bool>(true);
    slot->SetEvict([weak = std::weak_ptr<TlsStream>(stream), handshaking] {
        auto stream = weak.lock();
        if (!stream) return;
        net::post(stream->get_executor(), [stream, handshaking] {
            beast::error_code ignored;
            if (*handshaking) beast::get_lowest_layer(*stream).socket().close(ignored);
        });
    });
    stream->async_handshake(
        net::ssl::stream_base::server,
        [stream, handshaking, slot = std::move(slot), &context = context_](beast::error_code hec) mutable {
            *handshaking = false;
            if (hec) return;
            std::make_shared<HttpConnection<TlsStream>>(std::move(*stream), context, true, std::move(slot))
                ->Start();
        });
}

} // namespace Server
