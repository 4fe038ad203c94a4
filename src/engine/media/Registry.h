#pragma once

#include <algorithm>
#include <vector>

namespace Engine {

// Enabled components of one kind, in the order they were enabled.
template <class T> class Registry {
public:
    void Add(T* item) {
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    void Remove(T* item) { std::erase(items, item); }
    const std::vector<T*>& Items() const { return items; }

private:
    std::vector<T*> items;
};

} // namespace Engine
