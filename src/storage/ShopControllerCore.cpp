/*
 * Reads the selected item id of a shop category from its stored text and narrows it to int.
 */
#include "storage/ShopControllerCore.h"

#include "engine/KeyValueStore.h"
#include "framework/Exceptions.h"
#include "framework/storage/PrefsUtil.h"
#include "storage/SavedVariables.h"

#include <limits>

namespace Tolvix {

int ShopControllerCore::GetSelectedItem(int CategoryID) const {
    const std::int64_t id = Saves::Variables::ParseInt64(
        Quillon::PrefsUtil::Store().GetString(ShopItemCore::SelectedKey(CategoryID), "0"));
    // Checked before the cast, so 2147483648 raises OverflowException rather than turning into
    // another item's id.
    if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
        throw Quillon::OverflowException("Value was either too large or too small for an Int32.");
    return int(id);
}

} // namespace Tolvix
