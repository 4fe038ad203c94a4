#pragma once
// One shared pool of maps per key/value pair; a map always comes back empty.
#include <unordered_map>

#include "framework/pool/ObjectPool.h"

namespace Quillon {

template <class K, class V> class DictionaryPool {
public:
    using Dictionary = std::unordered_map<K, V>;

    static Dictionary* Get() { return Pool().Get(); }
    static void Release(Dictionary* dict) { Pool().Release(dict); }
    static void Clear(Dictionary& dict) { dict.clear(); }
    static ObjectPool<Dictionary>& Pool() {
        // Never destroyed, like the list pools.
        static auto* s_DictionaryPool = new ObjectPool<Dictionary>(nullptr, [](Dictionary& d) { Clear(d); });
        return *s_DictionaryPool;
    }
};

} // namespace Quillon
