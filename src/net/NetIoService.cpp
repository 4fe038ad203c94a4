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

} // namespace Quillon
