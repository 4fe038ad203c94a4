/*
 * Hands outgoing messages to one process-wide sender; as a function-local static it is created on
 * first use, whatever the initialisation order of other files.
 */
#include "net/protocol/BaseC2SJsonProto.h"

namespace ProjectApp::Protocol {

BaseC2SJsonProto::SenderFunc& BaseC2SJsonProto::Sender() {
    static SenderFunc sender;
    return sender;
}

void BaseC2SJsonProto::SetSender(SenderFunc sender) {
    Sender() = std::move(sender);
}

bool BaseC2SJsonProto::Send() {
    const auto& sender = Sender();
    return sender ? sender(*this) : false;
}

} // namespace ProjectApp::Protocol
