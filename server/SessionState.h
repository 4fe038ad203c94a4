#pragma once
// What the server knows about one game session, kept by its connection and handed to the
// message handlers. Touched only on the session's strand.
#include "net/protocol/BaseS2CJsonProto.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Server {

struct SessionState {
    uint64_t id = 0;
    bool tls = false;
    std::string remoteAddress;
    bool loggedIn = false;
    std::string uid;
    int unreadableFrames = 0;
    // The message budget (a token bucket on the server clock).
    bool budgetStarted = false;
    double budget = 0;
    int64_t budgetStampMs = 0;
    int refusedInRow = 0;
};

// A server message, written to JSON by the session's own strand rather than by the store thread.
struct Outgoing {
    std::shared_ptr<const ProjectApp::Protocol::BaseS2CJsonProto> message;
};

struct HandleResult {
    std::vector<Outgoing> replies;
    uint16_t closeCode = 0; // non-zero: close the session with this code after the replies
};

} // namespace Server
