#include "game/ConfigMgrRegister.h"

namespace ProjectApp {

// Each configuration table's model is added here as the configuration manager brings it.
void ConfigMgrRegister::AutoRegisterConfig() {}

} // namespace ProjectApp
