/*
 * Carries each accepted client connection to the server on loopback with two pump threads, one per
 * direction. Client bytes go on unchanged while a copy is cut into WebSocket frames to collect
 * message names, and server bytes are dropped while the relay is silenced. One mutex guards the
 * names, which tests read while the pumps write them. Threads notice the stop flag between short
 * polls, and descriptors stay open until every thread has been joined.
 */
#include "TcpRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "net/protocol/ProtoEnvelope.h"
#include "net/protocol/SerializeUtil.h"

namespace ServicesTest {

namespace {
// Bounds how long an idle thread waits before it looks at stop_ again, and so how long the
// destructor waits for it.
constexpr int kPollMs = 20;

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// send may take only part of the buffer, so this loops until all of it is gone. MSG_NOSIGNAL turns
// a closed peer into an error return instead of a SIGPIPE that would end the test process.
bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}
} // namespace

TcpRelay::TcpRelay(std::uint16_t serverPort) : serverPort_(serverPort) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel pick a free port; getsockname then writes the chosen one back into
    // the same struct.
    sockaddr_in a = Loopback(0);
    socklen_t len = sizeof a;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listenFd_, 8) != 0 || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("relay: cannot listen");
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

TcpRelay::~TcpRelay() {
    stop_ = true;
    // The acceptor is joined first because it alone adds to threads_ and fds_; after that both can
    // be walked without the lock. Closing comes last, so no pump polls a descriptor number that
    // has been reused.
    acceptor_.join();
    for (std::thread& t : threads_)
        t.join();
    for (int fd : fds_)
        ::close(fd);
    ::close(listenFd_);
}

std::vector<std::string> TcpRelay::Sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

int TcpRelay::SentCount(const std::string& name) const {
    int n = 0;
    for (const std::string& s : Sent())
        n += s == name;
    return n;
}

void TcpRelay::AcceptLoop() {
    pollfd p{listenFd_, POLLIN, 0};
    while (!stop_) {
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in a = Loopback(serverPort_);
        if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
            ::close(client);
            if (server >= 0) ::close(server);
            continue;
        }
        std::lock_guard lock(mutex_);
        fds_.insert(fds_.end(), {client, server});
        threads_.emplace_back([this, client, server] { Pump(client, server, true); });
        threads_.emplace_back([this, client, server] { Pump(server, client, false); });
    }
}

void TcpRelay::Pump(int from, int to, bool fromClient) {
    pollfd p{from, POLLIN, 0};
    std::string pending; // the client's bytes not yet read as whole frames
    char buffer[16384];
    while (!stop_) {
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        if (fromClient) {
            pending.append(buffer, std::size_t(n));
            Record(pending);
        } else if (silent_) {
            // The bytes have already been received, so the server's writes keep draining while the
            // client sees nothing.
            continue;
        }
        if (!SendAll(to, buffer, std::size_t(n))) break;
    }
    ::shutdown(to, SHUT_WR);
}

// The upgrade request, then masked frames: each whole binary frame is unmasked and its envelope
// opened for the message name.
void TcpRelay::Record(std::string& pending) {
    if (pending.rfind("GET ", 0) == 0) {
        const std::size_t end = pending.find("\r\n\r\n");
        // The request can arrive in pieces, so it stays buffered until its closing blank line is
        // in.
        if (end == std::string::npos) return;
        pending.erase(0, end + 4);
    }
    for (;;) {
        if (pending.size() < 2) return;
        const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(pending[i]); };
        std::size_t head = 2;
        // A length of 126 means the next two bytes hold the size, 127 the next eight. With 126
        // followed by 0x01 0x2C the payload is 300 bytes; a masked frame then has a header of 4 +
        // 4, so 308 bytes must be buffered.
        std::uint64_t length = byte(1) & 0x7f;
        if (length == 126) {
            if (pending.size() < 4) return;
            length = (std::uint64_t(byte(2)) << 8) | byte(3);
            head = 4;
        } else if (length == 127) {
            if (pending.size() < 10) return;
            length = 0;
            for (int i = 0; i < 8; ++i)
                length = (length << 8) | byte(2 + i);
            head = 10;
        }
        const bool masked = byte(1) & 0x80;
        const std::size_t maskAt = head;
        if (masked) head += 4;
        // Nothing is consumed before the frame is whole; the next call starts again at its first
        // byte.
        if (pending.size() < head + length) return;
        std::vector<std::uint8_t> payload(length);
        for (std::size_t i = 0; i < length; ++i)
            payload[i] = byte(head + i) ^ (masked ? byte(maskAt + i % 4) : 0);
        const int opcode = byte(0) & 0x0f;
        // Erased before decoding, so a skipped or undecodable frame cannot hold up the ones behind
        // it.
        pending.erase(0, head + length);
        if (opcode != 2) continue;
        try {
            const std::string json = ProjectApp::Protocol::ProtoEnvelope::DecodeBinary(payload);
            std::lock_guard lock(mutex_);
            sent_.push_back(ProjectApp::Protocol::SerializeUtil::Parse(json)["type"].get<std::string>());
        } catch (const std::exception&) {
        }
    }
}

} // namespace ServicesTest
