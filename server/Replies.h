#pragma once
// Turning a server message record into what a connection writes.
#include "SessionState.h"

#include "net/protocol/BaseS2CJsonProto.h"

#include <memory>

namespace Server {

template <class M> Outgoing Out(M message) {
    return {std::make_shared<const M>(std::move(message))};
}
inline Outgoing Out(std::unique_ptr<ProjectApp::Protocol::BaseS2CJsonProto> message) {
    return {std::move(message)};
}

} // namespace Server
