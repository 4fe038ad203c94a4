/*
 * Writes a fixed configuration version text into the framework constants at start-up.
 */
#include "game/AppRedirection.h"

#include "framework/launch/AppConst.h"

namespace ProjectApp {

void AppRedirection::AppConst_Redirection() {
    Quillon::AppConst::ConfigInternalVersion = "20200311155432";
}

} // namespace ProjectApp
