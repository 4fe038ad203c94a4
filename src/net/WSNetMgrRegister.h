#pragma once
// Start-up registration of the protocol with the transport.
namespace Quillon {

class WSNetMgrRegister {
public:
    // Every client and server message name with its class, in the catalogue's order.
    static void AutoRegisterProtoType();
    // Heartbeats are too frequent to log.
    static void RegisterProtoLogIgnore();
};

} // namespace Quillon
