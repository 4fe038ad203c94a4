/*
 * Forwards the registration of message types to Quillon's class of the same name.
 */
#include "game/WSNetMgrRegister.h"

#include "net/WSNetMgrRegister.h"

namespace ProjectApp {

void WSNetMgrRegister::AutoRegisterProtoType() {
    Quillon::WSNetMgrRegister::AutoRegisterProtoType();
}

} // namespace ProjectApp
