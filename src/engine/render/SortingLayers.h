#pragma once

#include <string>
#include <vector>

namespace Engine {

// Named draw layers, drawn in the order they were added; "Default" is always first.
class SortingLayers {
public:
    static void Add(const std::string& name); // no-op when present
    // Index in draw order; unknown names draw on "Default" (0).
    static int IndexOf(const std::string& name);
    static bool Has(const std::string& name);
    static const std::vector<std::string>& Names();
    static void Reset(); // back to just "Default"

private:
    static std::vector<std::string>& List();
};

} // namespace Engine
