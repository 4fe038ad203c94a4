/*
 * Keeps a shop item's ownership and selection in the store, so the object itself holds just its
 * ids, cost and key. Selection is one text entry per category, which is why selecting an item
 * deselects the previous one without touching it.
 */
#include "storage/ShopItemCore.h"

#include "engine/KeyValueStore.h"
#include "framework/storage/PrefsUtil.h"

namespace Tolvix {

ShopItemCore::ShopItemCore(int CategoryID, int ItemID, Quillon::BigInteger Cost)
    : categoryId_(CategoryID), itemId_(ItemID), cost_(std::move(Cost)),
      nameId_("ShopItem_" + std::to_string(CategoryID) + "_" + std::to_string(ItemID) + "_Buyed") {}

bool ShopItemCore::Buyed() const {
    // Item 0 counts as owned whatever its stored flag says.
    return itemId_ == 0 || Quillon::PrefsUtil::Store().GetInt(nameId_, 0) == 1;
}

void ShopItemCore::SetBuyed(bool buyed) {
    Quillon::PrefsUtil::Store().SetInt(nameId_, buyed ? 1 : 0);
}

bool ShopItemCore::Selected() const {
    return Quillon::PrefsUtil::Store().GetString(SelectedKey(categoryId_), "0") == std::to_string(itemId_);
}

void ShopItemCore::Buy(Quillon::BigInteger& money) {
    // Money equal to the cost is enough: 100 buys an item costing 100 and leaves 0.
    if (money < cost_) return;
    money -= cost_;
    SetBuyed(true);
    if (OnItemBuy) OnItemBuy(categoryId_, itemId_);
    // Select refuses an item that is not owned, so the bought flag must be stored before this
    // call.
    Select();
}

void ShopItemCore::Select() {
    if (!Buyed()) return;
    Quillon::PrefsUtil::Store().SetString(SelectedKey(categoryId_), std::to_string(itemId_));
    if (OnItemSelect) OnItemSelect(categoryId_, itemId_);
}

} // namespace Tolvix
