#pragma once
// The list of shop items and the selected item of each category.
#include "storage/ShopItemCore.h"

#include <vector>

namespace Tolvix {

class ShopControllerCore {
public:
    explicit ShopControllerCore(std::vector<ShopItemCore> AllItems) : allItems_(std::move(AllItems)) {}

    const std::vector<ShopItemCore>& AllItems() const { return allItems_; }
    // The stored selected item id of the category (0 when none); a stored text that is not an
    // integer raises FormatException.
    int GetSelectedItem(int CategoryID) const;

private:
    std::vector<ShopItemCore> allItems_;
};

} // namespace Tolvix
