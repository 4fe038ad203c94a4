#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"

namespace Quillon {

// A component placed in a scene by the scene's builder; it only remembers itself.
template <class T> class SingletonMonoSimple : public Engine::Component {
public:
    static T* Instance() { return s_instance.get(); }

    SingletonMonoSimple() = default;
    void Awake() override { s_instance = Engine::Handle<T>(static_cast<T&>(*this)); }
    void OnDestroy() override {
        if (s_instance.get() == static_cast<T*>(this)) s_instance = {};
    }

private:
    static inline Engine::Handle<T> s_instance;
};

} // namespace Quillon
