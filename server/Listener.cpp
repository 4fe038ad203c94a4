#include "Listener.h"

#include "ClientAddress.h"
#include "HttpConnection.h"
#include "ServerLog.h"

#include <boost/asio/read.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <functional>
#include <vector>

namespace Server {

namespace beast = boost::beast;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {
// A real client's handshake takes a few round trips; a socket that stalls in it holds a slot.
constexpr auto kHandshakeTimeout = std::chrono::seconds(10);
} // namespace

Listener::Listener(NetworkThreads& network, const tcp::endpoint& endpoint, ServerContext& context,
                   net::ssl::context* tls, const ListenerSettings& options)
    : network_(network), acceptor_(network.First()), context_(context), tls_(tls),
      proxyProtocol_(options.proxyProtocol), tlsSpeech_(tls != nullptr || options.tlsTerminated),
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
    // Posted because the acceptor and the timer must not be used from two threads at once.
    net::post(acceptor_.get_executor(), [self = shared_from_this()] {
        boost::system::error_code ignored;
        self->acceptor_.close(ignored);
        self->backoff_.cancel();
    });
}

void Listener::Accept() {
    // The new socket runs on the executor from Next(), while the acceptor stays on the one from
    // First().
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
    // A trusted balancer's socket is counted by the player's address once the PROXY header or the
    // request names it.
    const bool trusted = context_.trustedProxies.Contains(address);
    if (auto slot = context_.registry.Admit(address, refusal, !trusted)) {
        if (proxyProtocol_)
            ReadProxyHeader(std::move(socket), std::move(slot), trusted);
        else
            Serve(std::move(socket), std::move(slot));
    } else {
        // Dropped at once: a socket in the upgrade or the TLS handshake costs as much as a session.
        ++context_.metrics.refusedConnections;
        if (refusalLog_.Due())
            ServerLog::Warning("connection from {} refused: {} ({} more since the last report)", address,
                               refusal, refusalLog_.Suppressed());
    }
    Accept();
}

namespace {
// Reads a PROXY header exactly (nothing of the HTTP or TLS bytes after it), a few bytes at a time.
struct ProxyHeaderRead {
    ProxyHeaderRead(NetSocket s) : socket(std::move(s)), timer(socket.get_executor()) {}
    NetSocket socket;
    net::steady_timer timer;
    std::vector<std::uint8_t> bytes;
};
constexpr auto kProxyHeaderTimeout = std::chrono::seconds(5);
} // namespace

void Listener::ReadProxyHeader(NetSocket socket, std::shared_ptr<ConnectionSlot> slot, bool trusted) {
    auto read = std::make_shared<ProxyHeaderRead>(std::move(socket));
    // Until the header is read the socket itself is all there is to close.
    slot->SetEvict([weak = std::weak_ptr<ProxyHeaderRead>(read)] {
        if (auto read = weak.lock())
            net::post(read->socket.get_executor(), [read] {
                boost::system::error_code ignored;
                read->socket.close(ignored);
            });
    });
    read->timer.expires_after(kProxyHeaderTimeout);
    read->timer.async_wait([read](boost::system::error_code ec) {
        if (ec) return;
        boost::system::error_code ignored;
        read->socket.close(ignored);
    });
    auto step = std::make_shared<std::function<void(size_t)>>();
    *step = [self = shared_from_this(), read, slot = std::move(slot), trusted, step](size_t needed) mutable {
        const size_t at = read->bytes.size();
        read->bytes.resize(at + needed);
        net::async_read(read->socket, net::buffer(read->bytes.data() + at, needed),
                        [self, read, slot, trusted, step](boost::system::error_code ec, size_t) mutable {
                            if (ec) {
                                read->timer.cancel();
                                *step = nullptr; // breaks the cycle
                                return;
                            }
                            ProxyHeader header = ParseProxyHeader(read->bytes);
                            if (header.state == ProxyHeader::State::NeedMore) return (*step)(header.needed);
                            read->timer.cancel();
                            *step = nullptr;
                            const std::string& peer = slot->Address();
                            if (header.state == ProxyHeader::State::Bad) {
                                if (self->proxyLog_.Due())
                                    ServerLog::Warning("connection from {} dropped: no PROXY protocol header "
                                                       "({} more since the last report)",
                                                       peer, self->proxyLog_.Suppressed());
                                return;
                            }
                            // Only a trusted balancer names the player; anyone else is its own address.
                            if (trusted) slot->Readdress(header.source.value_or(peer));
                            self->Serve(std::move(read->socket), std::move(slot));
                        });
    };
    (*step)(1);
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
        std::make_shared<HttpConnection<TcpStream>>(std::move(tcp), context_, tlsSpeech_, std::move(slot))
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
