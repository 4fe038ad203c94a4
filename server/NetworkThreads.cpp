/*
 * Gives every network thread an io_context of its own and limits how fast one connection is read.
 * The constructor builds the contexts, Next deals them out to new connections, Start puts a thread
 * on each and Stop joins them. ReadMeter is the token bucket of a single stream: it refills by
 * elapsed time when asked, and pays for bytes after they arrive.
 */
#include "NetworkThreads.h"

#include <boost/asio/steady_timer.hpp>

namespace Server {

NetworkThreads::NetworkThreads(int threads) {
    // Zero or a negative count still gives one context, which First and the modulo in Next rely
    // on.
    for (int i = 0; i < (threads < 1 ? 1 : threads); ++i) {
        contexts_.push_back(std::make_unique<boost::asio::io_context>(1));
        // A context opens its epoll and timer descriptors with its first I/O object: open them now,
        // not when a connection arrives on a process that has no descriptor left.
        boost::asio::steady_timer opener(*contexts_.back());
    }
}

NetworkThreads::~NetworkThreads() {
    Stop(true);
}

boost::asio::io_context& NetworkThreads::Next() {
    return *contexts_[next_.fetch_add(1, std::memory_order_relaxed) % contexts_.size()];
}

void NetworkThreads::Start() {
    if (!threads_.empty()) return;
    for (auto& context : contexts_) {
        // Without the guard, run() would return at once on a context that has no connection yet.
        work_.emplace_back(context->get_executor());
        threads_.emplace_back([&context = *context] { context.run(); });
    }
}

void NetworkThreads::Stop(bool cut) {
    work_.clear();
    if (cut)
        for (auto& context : contexts_)
            context->stop();
    for (auto& t : threads_)
        t.join();
    threads_.clear();
}

void ReadMeter::Configure(int64_t rate, int64_t burst) {
    limited_ = true;
    rate_ = static_cast<double>(rate);
    burst_ = static_cast<double>(burst);
    tokens_ = burst_;
    stamp_ = std::chrono::steady_clock::now();
}

void ReadMeter::Refill() {
    if (!limited_) return;
    const auto now = std::chrono::steady_clock::now();
    // With rate 1000, 500 tokens and half a second gone this gives 1000, capped at the burst.
    tokens_ = std::min(burst_, tokens_ + std::chrono::duration<double>(now - stamp_).count() * rate_);
    stamp_ = now;
}

std::size_t ReadMeter::available_read_bytes() {
    if (!limited_) return std::numeric_limits<std::size_t>::max();
    Refill();
    return static_cast<std::size_t>(tokens_);
}

void ReadMeter::transfer_read_bytes(std::size_t n) {
    if (!limited_) return;
    tokens_ = std::max(0.0, tokens_ - static_cast<double>(n));
    if (tokens_ < 1 && onEmpty) {
        // Moved out and cleared first, so the callback runs once even if it touches this meter.
        auto call = std::move(onEmpty);
        onEmpty = nullptr;
        call();
    }
}

} // namespace Server
