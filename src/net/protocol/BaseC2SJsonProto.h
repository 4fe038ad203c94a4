#pragma once
// A client-to-server message. Sending goes through the transport, which installs itself as the
// sender when it starts; the records stay free of the transport so that the server can use them.
#include "net/protocol/BaseJsonProto.h"

#include <functional>

namespace ProjectApp::Protocol {

class BaseC2SJsonProto : public BaseJsonProto {
public:
    using SenderFunc = std::function<bool(BaseC2SJsonProto&)>;

    // True when the message was written to the connection.
    bool Send();

    // Installed by the transport at start-up and removed at shut-down; with none, Send() is false.
    static void SetSender(SenderFunc sender);

private:
    static SenderFunc& Sender();
};

} // namespace ProjectApp::Protocol
