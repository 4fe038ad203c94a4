#pragma once
// The network threads: one io_context per thread, each connection on one of them for its whole
// life. A connection's handlers then run one after another on its own thread without a strand,
// and no thread wakes another to run a completion: a shared context run by every thread would
// hand each read and write through one locked queue and a futex wake-up.
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/rate_policy.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace Server {

// The bytes a connection may send, counted where they arrive, below every frame: pings, empty
// fragments and the bytes of a close handshake cost as much as messages do. A token bucket of
// `burst` bytes refilled at `rate` bytes a second; a connection that empties it is read no faster
// than the rate, and `onEmpty` is called (once) on its thread. Unconfigured it counts nothing.
class ReadMeter {
public:
    void Configure(int64_t rate, int64_t burst);
    std::function<void()> onEmpty;

private:
    friend class boost::beast::rate_policy_access;
    void Refill();
    std::size_t available_read_bytes();
    std::size_t available_write_bytes() const { return std::numeric_limits<std::size_t>::max(); }
    void transfer_read_bytes(std::size_t n);
    void transfer_write_bytes(std::size_t) {}
    void on_timer() { Refill(); }

    bool limited_ = false;
    double rate_ = 0;
    double burst_ = 0;
    double tokens_ = 0;
    std::chrono::steady_clock::time_point stamp_{};
};

// A connection's streams name the executor of its thread: the type-erased default costs a copy
// and a destruction of a polymorphic executor in every operation.
using NetExecutor = boost::asio::io_context::executor_type;
using NetSocket = boost::asio::basic_stream_socket<boost::asio::ip::tcp, NetExecutor>;
using TcpStream = boost::beast::basic_stream<boost::asio::ip::tcp, NetExecutor, ReadMeter>;
using TlsStream = boost::beast::ssl_stream<TcpStream>;

class NetworkThreads {
public:
    explicit NetworkThreads(int threads);
    ~NetworkThreads();
    NetworkThreads(const NetworkThreads&) = delete;
    NetworkThreads& operator=(const NetworkThreads&) = delete;

    // The context of the listeners; it serves connections too.
    boost::asio::io_context& First() { return *contexts_.front(); }
    // The context for a new connection, in turn.
    boost::asio::io_context& Next();

    void Start();
    // Lets the threads end once their contexts run out of work; `cut` stops them at once.
    void Stop(bool cut);

private:
    using WorkGuard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;
    std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
    std::vector<WorkGuard> work_;
    std::vector<std::thread> threads_;
    std::atomic<size_t> next_{0};
};

} // namespace Server
