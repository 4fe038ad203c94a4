/*
 * Ties the io_context to the engine's frame loop when a runtime exists, and can drive it by hand
 * for a limited time.
 */
#include "net/NetIoService.h"

#include "engine/Runtime.h"

namespace Quillon {

NetIoService::NetIoService() {
    if (Engine::Runtime::Exists())
        pollHook_ = Engine::Runtime::Current().AddNetworkPollHook([this] { Poll(); });
}

NetIoService::~NetIoService() {
    if (pollHook_ && Engine::Runtime::Exists()) Engine::Runtime::Current().RemoveHook(pollHook_);
}

void NetIoService::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return;
        // Waits for at most the remaining time and runs one handler, so done is tested again after
        // each.
        context_.run_one_for(deadline - now);
    }
}

} // namespace Quillon
