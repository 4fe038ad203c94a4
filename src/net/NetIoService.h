#pragma once
// An io_context for the network managers, polled once per frame by the engine's network hook so
// that every completion runs on the main thread. Destroying it drops pending operations without
// running their handlers.
#include "engine/HookList.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <chrono>
#include <functional>

namespace Quillon {

class NetIoService {
public:
    NetIoService();
    ~NetIoService();
    NetIoService(const NetIoService&) = delete;
    NetIoService& operator=(const NetIoService&) = delete;

    boost::asio::io_context& Context() { return context_; }
    // Runs the ready work; the frame hook calls it, tests without a runtime may too.
    void Poll() { context_.poll(); }
    // Runs work as it becomes ready until `done` holds or `limit` has passed (used at shutdown,
    // when no frame loop polls any more).
    void RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

private:
    boost::asio::io_context context_{1};
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_{context_.get_executor()};
    Engine::HookId pollHook_ = 0;
};

} // namespace Quillon
