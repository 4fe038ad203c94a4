#pragma once
// The "one per game scene" components (map, game controller, HUD): the live one, or none once
// it has been destroyed.
#include "engine/Handle.h"

namespace ProjectApp {

template <class T> class SceneInstance {
public:
    static T* Instance() { return current.get(); }
    static bool HasInstance() { return current.alive(); }

protected:
    static void Become(T& self) { current = Engine::Handle<T>(self); }
    static void Leave(T& self) {
        if (current.get() == &self) current = {};
    }

private:
    static inline Engine::Handle<T> current;
};

} // namespace ProjectApp
