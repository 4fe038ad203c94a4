#include "NetworkThreads.h"

#include <boost/asio/steady_timer.hpp>

namespace Server {

NetworkThreads::NetworkThreads(int threads) {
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

} // namespace Server
