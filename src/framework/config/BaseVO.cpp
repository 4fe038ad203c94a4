/*
 * Fills the fields rows share; an override of Read must call this too.
 */
#include "framework/config/BaseVO.h"

namespace Quillon {

void BaseVO::Read(const nlohmann::json& row) {
    ReadField(row, BaseVOField::index, index);
    ReadField(row, BaseVOField::id, id);
    ReadField(row, BaseVOField::key, key);
}

} // namespace Quillon
