#pragma once
// Every message of the protocol, in registration order, with its class.
#include "net/protocol/ProtoRegistry.h"

#include <span>

namespace ProjectApp::Protocol {

class ProtoCatalogue {
public:
    struct C2SEntry {
        const char* name;
        ProtoRegistry::C2SFactory factory;
    };
    struct S2CEntry {
        const char* name;
        ProtoRegistry::S2CFactory factory;
    };

    static std::span<const C2SEntry> C2S();
    static std::span<const S2CEntry> S2C();
    // Registers both lists in order.
    static void RegisterAll(ProtoRegistry& registry);
};

} // namespace ProjectApp::Protocol
