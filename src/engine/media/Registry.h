#pragma once

#include <algorithm>
#include <vector>

namespace Engine {

// Enabled components of one kind, in the order they were enabled. Add and Remove are called from
// OnEnable and OnDisable, which the scene alternates, so Add never needs to look for a duplicate.
template <class T> class Registry {
public:
    void Add(T* item) { items.push_back(item); }
    // Recently enabled items go first (pooled objects come and go at the end).
    void Remove(T* item) {
        auto it = std::find(items.rbegin(), items.rend(), item);
        if (it != items.rend()) items.erase(std::next(it).base());
    }
    const std::vector<T*>& Items() const { return items; }

private:
    std::vector<T*> items;
};

} // namespace Engine
