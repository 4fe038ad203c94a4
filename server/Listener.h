#pragma once
// One listening port, plain or TLS. Each accepted connection goes to the next network thread.
#include "NetworkThreads.h"
#include "ServerContext.h"
#include "ServerLog.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <memory>

namespace Server {

class Listener : public std::enable_shared_from_this<Listener> {
public:
    // Binds at once, so that the port is known before Start; `tls` null for a plain listener.
    Listener(NetworkThreads& network, const boost::asio::ip::tcp::endpoint& endpoint, ServerContext& context,
             boost::asio::ssl::context* tls, const ListenerSettings& options = {});

    uint16_t Port() const { return port_; }
    bool Tls() const { return tls_ != nullptr; }
    void Start();
    void Stop();

private:
    void Accept();
    void OnAccept(boost::system::error_code ec, NetSocket socket);
    void ReadProxyHeader(NetSocket socket, std::shared_ptr<ConnectionSlot> slot, bool trusted);
    void Serve(NetSocket socket, std::shared_ptr<ConnectionSlot> slot);

    NetworkThreads& network_;
    boost::asio::ip::tcp::acceptor acceptor_;
    ServerContext& context_;
    boost::asio::ssl::context* tls_;
    bool proxyProtocol_; // every connection starts with a PROXY header from the balancer
    bool tlsSpeech_;     // sessions speak as on TLS: a TLS listener, or TLS ended in front
    uint16_t port_ = 0;
    boost::asio::steady_timer backoff_; // on the acceptor's thread
    LogEvery failureLog_{std::chrono::seconds(10)};
    LogEvery refusalLog_{std::chrono::seconds(10)};
    LogEvery proxyLog_{std::chrono::seconds(10)};
};

} // namespace Server
