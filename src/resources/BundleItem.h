#pragma once
// A loaded pack of the bundle mode with its reference count.
#include <cstdint>
#include <string>

namespace Quillon {

struct BundleItem {
    std::string abName;
    // Assets handed out from the pack plus packs that depend on it.
    std::int32_t Referenced = 0;
    // Named in the static pack list when the item was made: never unloaded.
    bool IsStatic = false;

    bool CanUnload() const noexcept { return !IsStatic && Referenced <= 0; }
};

} // namespace Quillon
