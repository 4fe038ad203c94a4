#include "game/WSNetMgrRegister.h"

namespace ProjectApp {

// Each S2C message type is registered here as the transport brings the catalogue.
void WSNetMgrRegister::AutoRegisterProtoType() {}

} // namespace ProjectApp
