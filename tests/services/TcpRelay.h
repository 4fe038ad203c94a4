#pragma once
// A loopback TCP relay between the client and the server that can fall silent: while silenced,
// the server's bytes are read and dropped, so the client sees a connection that is open but
// never answers (a dead network path or a hung peer). It also reads the client's WebSocket frames
// on their way and records the name of every message the client sent.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ServicesTest {

class TcpRelay {
public:
    explicit TcpRelay(std::uint16_t serverPort);
    ~TcpRelay();
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    std::uint16_t Port() const { return port_; }
    void Silence(bool silent) { silent_ = silent; }
    // Messages the client sent through the relay, by name, in order.
    std::vector<std::string> Sent() const;
    int SentCount(const std::string& name) const;

private:
    void AcceptLoop();
    void Pump(int from, int to, bool fromClient);
    void Record(std::string& pending);

    std::uint16_t serverPort_;
    std::uint16_t port_ = 0;
    int listenFd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> silent_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> sent_;
    std::vector<int> fds_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

} // namespace ServicesTest
