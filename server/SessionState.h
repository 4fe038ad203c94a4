#pragma once
// What the server knows about one game session, kept by its connection and handed to the
// message handlers. Touched only on the session's strand.
#include <cstdint>
#include <string>
#include <vector>

namespace Server {

struct SessionState {
    uint64_t id = 0;
    bool tls = false;
    std::string remoteAddress;
    bool loggedIn = false;
    std::string uid;
    std::string verName;
    std::string country;
    int unreadableFrames = 0;
};

struct Outgoing {
    std::string name; // protocol name, for the binary envelope
    std::string json;
};

struct HandleResult {
    std::vector<Outgoing> replies;
    uint16_t closeCode = 0; // non-zero: close the session with this code after the replies
};

} // namespace Server
