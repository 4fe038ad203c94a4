#pragma once

namespace ProjectApp {

// The server message types the transport can decode.
class WSNetMgrRegister {
public:
    static void AutoRegisterProtoType();
};

} // namespace ProjectApp
