#pragma once
// Storage of a process-wide single instance. Disposing an instance only retires it: the object
// stays alive until the next generation of the same class is retired, because the code that
// disposed it (its own Dispose, a registry loop) is usually still running on it.
#include <memory>

namespace Quillon {

template <class T> struct InstanceSlot {
    static inline std::unique_ptr<T> current;
    static inline std::unique_ptr<T> retired;

    static void Retire() {
        if (current) retired = std::move(current);
    }
};

} // namespace Quillon
