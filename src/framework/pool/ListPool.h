#pragma once
// One shared pool of lists per element type; a list always comes back empty.
#include <vector>

#include "framework/pool/ObjectPool.h"

namespace Quillon {

template <class T> class ListPool {
public:
    using List = std::vector<T>;

    static List* Get() { return Pool().Get(); }
    static void Release(List* list) { Pool().Release(list); }
    static void Clear(List& list) { list.clear(); }
    static ObjectPool<List>& Pool() {
        // Never destroyed: dispatchers that are themselves static give their lists back at exit.
        static auto* s_ListPool = new ObjectPool<List>(nullptr, [](List& l) { Clear(l); });
        return *s_ListPool;
    }
};

} // namespace Quillon
