/*
 * Keeps one shared, ordered list of layer names in which a name's position is its draw order.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

namespace Engine {

std::vector<std::string>& SortingLayers::List() {
    // Built on the first call, so the list exists however early a caller adds a layer.
    static std::vector<std::string> names{"Default"};
    return names;
}

void SortingLayers::Add(const std::string& name) {
    if (!Has(name)) List().push_back(name);
}

int SortingLayers::IndexOf(const std::string& name) {
    const auto& l = List();
    auto it = std::find(l.begin(), l.end(), name);
    // 0 can mean "Default" or an unknown name; Has tells the two apart.
    return it == l.end() ? 0 : static_cast<int>(it - l.begin());
}

bool SortingLayers::Has(const std::string& name) {
    const auto& l = List();
    return std::find(l.begin(), l.end(), name) != l.end();
}

const std::vector<std::string>& SortingLayers::Names() {
    return List();
}

void SortingLayers::Reset() {
    List() = {"Default"};
}

} // namespace Engine
