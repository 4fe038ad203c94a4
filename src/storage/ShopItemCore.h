#pragma once
// One purchasable item of a shop category, its bought and selected state kept in the store.
// Item 0 of every category is owned from the start.
#include "numbers/BigInteger.h"

#include <functional>
#include <string>

namespace Tolvix {

class ShopItemCore {
public:
    // (category, item) of an item just bought or selected.
    static inline std::function<void(int, int)> OnItemBuy;
    static inline std::function<void(int, int)> OnItemSelect;

    ShopItemCore(int CategoryID, int ItemID, Quillon::BigInteger Cost);

    int CategoryID() const { return categoryId_; }
    int ItemID() const { return itemId_; }
    const Quillon::BigInteger& Cost() const { return cost_; }
    // "ShopItem_{category}_{item}_Buyed"
    const std::string& NameID() const { return nameId_; }

    bool Buyed() const;
    void SetBuyed(bool buyed);
    bool Selected() const;

    // Pays and takes the item when the money covers its cost; otherwise nothing happens.
    void Buy(Quillon::BigInteger& money);
    // Only an owned item can be selected.
    void Select();

    static std::string SelectedKey(int categoryId) {
        return "SelectedShopItem_" + std::to_string(categoryId);
    }

private:
    int categoryId_;
    int itemId_;
    Quillon::BigInteger cost_;
    std::string nameId_;
};

} // namespace Tolvix
