/*
 * Passes the model itself to AppCommonVOStatic::Fill, which sets the static constants from it.
 */
#include "config/AppCommonVOModel.h"

#include "config/AppCommonVOStatic.h"

namespace ProjectApp {

void AppCommonVOModel::InitVOStatic() {
    AppCommonVOStatic::Fill(*this);
}

} // namespace ProjectApp
