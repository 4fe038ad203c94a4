#pragma once
// Turning a server message record into what a connection writes.
#include "SessionState.h"

#include "net/protocol/BaseS2CJsonProto.h"

namespace Server {

inline Outgoing Out(const ProjectApp::Protocol::BaseS2CJsonProto& message) {
    return {message.type, message.ToJson()};
}

} // namespace Server
