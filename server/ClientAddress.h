#pragma once
// The player's own address behind a load balancer: the PROXY protocol header (v1 text, v2 binary)
// of a listener configured for it, or X-Forwarded-For / Forwarded, each believed only from a peer
// in trusted_proxies. Every per-address rule and log line uses what this finds.
#include <boost/asio/ip/address.hpp>
#include <boost/beast/http/fields.hpp>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Server {

// `prefix` is an address ("10.0.0.7") or a CIDR block ("10.0.0.0/8", "fd00::/8").
bool AddressInPrefix(const boost::asio::ip::address& address, const std::string& prefix);

class TrustedProxies {
public:
    explicit TrustedProxies(std::vector<std::string> prefixes) : prefixes_(std::move(prefixes)) {}
    bool Contains(const std::string& address) const;
    bool Empty() const { return prefixes_.empty(); }

private:
    std::vector<std::string> prefixes_;
};

// The client named by the forwarding headers of a request that came through `peer`: walking the
// chain from the nearest hop back, the first address that is not a trusted proxy. Nothing when the
// peer is not trusted or the headers name no valid address.
std::optional<std::string> ForwardedClient(const boost::beast::http::fields& headers, const std::string& peer,
                                           const TrustedProxies& trusted);

// A PROXY protocol header as read so far.
struct ProxyHeader {
    enum class State { NeedMore, Done, Bad } state = State::NeedMore;
    size_t length = 0;                 // bytes of the header, once Done
    std::optional<std::string> source; // the client, when the header names one (not LOCAL/UNKNOWN)
    size_t needed = 0;                 // bytes to read before the next look (NeedMore)
};
// Looks at the first bytes of a connection. v1 is at most 107 bytes ending in CRLF; v2 is the
// 12-byte signature, version/command, family, a 16-bit length and the addresses.
ProxyHeader ParseProxyHeader(std::span<const std::uint8_t> bytes);

} // namespace Server
