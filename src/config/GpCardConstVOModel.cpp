/*
 * Publishes the constant table's rows by passing this model to GpCardConstVOStatic::Fill.
 */
#include "config/GpCardConstVOModel.h"

#include "config/GpCardConstVOStatic.h"

namespace ProjectApp {

void GpCardConstVOModel::InitVOStatic() {
    GpCardConstVOStatic::Fill(*this);
}

} // namespace ProjectApp
