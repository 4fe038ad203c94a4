/*
 * Works out which client is behind a connection that came through proxies. ForwardedClient reads
 * the chain in the forwarding headers and walks it back through the trusted proxies;
 * ParseProxyHeader reads the header a proxy puts before the connection's own bytes, asking for
 * more until it is Done or Bad. Both write v4-mapped v6 addresses as v4, and the prefix check
 * unwraps them too, so one client has one spelling wherever addresses are compared or returned.
 */
#include "ClientAddress.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace Server {

namespace ip = boost::asio::ip;
namespace http = boost::beast::http;

namespace {

std::array<unsigned char, 16> BytesOf(const ip::address& a, size_t& size) {
    std::array<unsigned char, 16> out{};
    if (a.is_v4()) {
        auto b = a.to_v4().to_bytes();
        std::copy(b.begin(), b.end(), out.begin());
        size = 4;
    } else {
        auto b = a.to_v6().to_bytes();
        std::copy(b.begin(), b.end(), out.begin());
        size = 16;
    }
    return out;
}

std::optional<ip::address> ParseAddress(std::string_view text) {
    boost::system::error_code ec;
    auto a = ip::make_address(std::string(text), ec);
    if (ec) return std::nullopt;
    // A v4 client seen through a v6 socket is named as v4, as everywhere else.
    if (a.is_v6() && a.to_v6().is_v4_mapped()) return ip::make_address_v4(ip::v4_mapped, a.to_v6());
    return a;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// One element of a forwarding chain: "203.0.113.7", "[2001:db8::1]:4711", "203.0.113.7:4711",
// or Forwarded's `for="[2001:db8::1]"`.
std::optional<std::string> HopAddress(std::string_view hop) {
    hop = Trim(hop);
    if (hop.size() >= 2 && hop.front() == '"' && hop.back() == '"') hop = hop.substr(1, hop.size() - 2);
    // Brackets hold a v6 address, with or without a port after them: in "[::1]:4711" `close` is 4,
    // and the 3 characters between the brackets remain.
    if (!hop.empty() && hop.front() == '[') {
        auto close = hop.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        hop = hop.substr(1, close - 1);
    } else if (std::count(hop.begin(), hop.end(), ':') == 1) {
        // Bare v6 text has at least two colons, so exactly one means a port follows.
        hop = hop.substr(0, hop.find(':')); // v4 with a port
    }
    auto a = ParseAddress(hop);
    if (!a) return std::nullopt;
    return a->to_string();
}

// The hops of the chain, nearest last, as the headers list them.
std::vector<std::string_view> Split(std::string_view list, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    // `<=` keeps an empty last piece: "a," gives two pieces, and an empty list gives one empty
    // piece. The pieces point into `list` and are valid only as long as its text.
    while (start <= list.size()) {
        size_t end = list.find(sep, start);
        if (end == std::string_view::npos) end = list.size();
        out.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::vector<std::string> Chain(const http::fields& headers) {
    std::vector<std::string> chain; // nearest hop last; an unreadable hop ends the chain there
    auto forwarded = headers.equal_range(http::field::forwarded);
    // When Forwarded is present, X-Forwarded-For is not looked at, so the two are not mixed into
    // one order.
    if (forwarded.first != forwarded.second) {
        for (auto it = forwarded.first; it != forwarded.second; ++it)
            for (std::string_view element :
                 Split(std::string_view(it->value().data(), it->value().size()), ',')) {
                std::optional<std::string> address;
                for (std::string_view pair : Split(element, ';')) {
                    pair = Trim(pair);
                    if (pair.size() > 4 && (pair.substr(0, 4) == "for=" || pair.substr(0, 4) == "For=" ||
                                            pair.substr(0, 4) == "FOR="))
                        address = HopAddress(pair.substr(4));
                }
                // An element without a readable address still takes its place as a blank entry;
                // leaving it out would make ForwardedClient step over it to hops it should not
                // believe.
                chain.push_back(address.value_or(""));
            }
        return chain;
    }
    auto xff = headers.equal_range("X-Forwarded-For");
    for (auto it = xff.first; it != xff.second; ++it) {
        for (std::string_view hop : Split(std::string_view(it->value().data(), it->value().size()), ','))
            chain.push_back(HopAddress(hop).value_or(""));
    }
    return chain;
}

} // namespace

bool AddressInPrefix(const ip::address& address, const std::string& prefix) {
    auto slash = prefix.find('/');
    // Without a slash, npos makes substr take the whole text and `bits` keeps the full width, so
    // just the one address matches.
    auto net = ParseAddress(std::string_view(prefix).substr(0, slash));
    auto a = address;
    if (a.is_v6() && a.to_v6().is_v4_mapped()) a = ip::make_address_v4(ip::v4_mapped, a.to_v6());
    if (!net || net->is_v4() != a.is_v4()) return false;
    size_t size = 0;
    auto ab = BytesOf(a, size);
    auto nb = BytesOf(*net, size);
    int bits = static_cast<int>(size * 8);
    if (slash != std::string::npos) {
        std::string_view digits = std::string_view(prefix).substr(slash + 1);
        int parsed = -1;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
        // The whole rest must be a number in range: "8x", nothing at all, or 33 for v4 makes the
        // prefix match nothing instead of too much.
        if (ec != std::errc() || end != digits.data() + digits.size() || parsed < 0 || parsed > bits)
            return false;
        bits = parsed;
    }
    // Compares bit by bit from the top of each byte. A /12 covers the first byte and four bits of
    // the second: 16 (00010000) and 31 (00011111) agree there, while 32 (00100000) differs at i =
    // 10.
    for (int i = 0; i < bits; ++i) {
        int bit = 7 - i % 8;
        if (((ab[i / 8] >> bit) & 1) != ((nb[i / 8] >> bit) & 1)) return false;
    }
    return true;
}

bool TrustedProxies::Contains(const std::string& address) const {
    auto a = ParseAddress(address);
    if (!a) return false;
    for (const auto& prefix : prefixes_)
        if (AddressInPrefix(*a, prefix)) return true;
    return false;
}

std::optional<std::string> ForwardedClient(const http::fields& headers, const std::string& peer,
                                           const TrustedProxies& trusted) {
    // Whoever connects can send these headers, so they count only from a trusted peer.
    if (!trusted.Contains(peer)) return std::nullopt;
    std::vector<std::string> chain = Chain(headers);
    // From the nearest hop back: every trusted proxy passes the question on; the first other
    // address is the client. A chain of trusted proxies only names its farthest one.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it->empty()) return std::nullopt; // a hop we cannot read: believe nothing farther
        // The walk stops at the first untrusted address; entries farther away were handed in by
        // that sender and could say anything.
        if (!trusted.Contains(*it) || std::next(it) == chain.rend()) return *it;
    }
    // Reached only when the headers gave no hop at all, as the farthest entry returns inside the
    // loop.
    return std::nullopt;
}

// Starts from the first byte on each call and keeps nothing between calls, so the caller passes
// everything read so far. The opening bytes are compared as far as they have arrived, so a
// connection without the header is refused at its first wrong byte.
ProxyHeader ParseProxyHeader(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kV2Signature[12] = {0x0D, 0x0A, 0x0D, 0x0A, 0x00, 0x0D,
                                                      0x0A, 0x51, 0x55, 0x49, 0x54, 0x0A};
    constexpr size_t kV1Max = 107;
    ProxyHeader h;
    auto bad = [&] {
        h.state = ProxyHeader::State::Bad;
        return h;
    };
    auto more = [&](size_t needed) {
        h.state = ProxyHeader::State::NeedMore;
        h.needed = needed;
        return h;
    };
    if (bytes.empty()) return more(1);
    if (bytes[0] == 'P') {
        constexpr std::string_view kV1 = "PROXY ";
        for (size_t i = 0; i < std::min(bytes.size(), kV1.size()); ++i)
            if (bytes[i] != static_cast<std::uint8_t>(kV1[i])) return bad();
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const size_t crlf = text.find("\r\n");
        // The length of a v1 header is unknown until its CRLF, so one byte is asked for at a time;
        // a larger read could swallow bytes that belong to the connection behind it.
        if (crlf == std::string_view::npos) return text.size() >= kV1Max ? bad() : more(1);
        h.length = crlf + 2;
        h.state = ProxyHeader::State::Done;
        std::vector<std::string_view> parts = Split(text.substr(kV1.size(), crlf - kV1.size()), ' ');
        if (!parts.empty() && parts[0] == "UNKNOWN") return h; // the proxy could not tell
        if (parts.size() != 5 || (parts[0] != "TCP4" && parts[0] != "TCP6")) return bad();
        auto source = ParseAddress(parts[1]);
        if (!source || source->is_v4() != (parts[0] == "TCP4")) return bad();
        h.source = source->to_string();
        return h;
    }
    if (bytes[0] != kV2Signature[0]) return bad();
    for (size_t i = 0; i < std::min(bytes.size(), sizeof kV2Signature); ++i)
        if (bytes[i] != kV2Signature[i]) return bad();
    if (bytes.size() < 16) return more(16 - bytes.size());
    const std::uint8_t versionCommand = bytes[12], family = bytes[13];
    // High byte first: 0 and 12 give 12, making a header of 28 bytes with the fixed 16.
    const size_t length = (size_t(bytes[14]) << 8) | bytes[15];
    if ((versionCommand >> 4) != 2) return bad();
    if (bytes.size() < 16 + length) return more(16 + length - bytes.size());
    h.length = 16 + length;
    h.state = ProxyHeader::State::Done;
    const std::uint8_t command = versionCommand & 0x0F;
    if (command == 0) return h; // LOCAL: the proxy's own connection (a health check)
    if (command != 1) return bad();
    const std::uint8_t* a = bytes.data() + 16;
    // Two addresses and two 2-byte ports make 12 bytes here and 36 for v6, source first. More is
    // accepted, because extra fields may follow; `h.length` already counts them.
    if (family == 0x11 && length >= 12) { // TCP over IPv4
        ip::address_v4::bytes_type b;
        std::memcpy(b.data(), a, 4);
        h.source = ip::address_v4(b).to_string();
    } else if (family == 0x21 && length >= 36) { // TCP over IPv6
        ip::address_v6::bytes_type b;
        std::memcpy(b.data(), a, 16);
        auto v6 = ip::address_v6(b);
        h.source = v6.is_v4_mapped() ? ip::make_address_v4(ip::v4_mapped, v6).to_string() : v6.to_string();
    }
    return h; // other families (UNIX, UDP) name no client address of ours
}

} // namespace Server
