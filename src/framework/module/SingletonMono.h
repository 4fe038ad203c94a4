#pragma once
// Single instance living as a component on its own scene object, placed under
// "[EngineSingleton]" (or a named child of it). Made again after its object was destroyed, but
// never after the application has quit. T names its object through `static constexpr const char*
// TypeName`.
#include <optional>
#include <string>

#include "engine/Handle.h"
#include "engine/HookList.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "framework/launch/AppObjConst.h"

namespace Quillon {

namespace Detail {
// The child of "[EngineSingleton]" with that name, made when missing.
Engine::Transform* SingletonParent(const std::string& name);
} // namespace Detail

template <class T> class SingletonMono : public Engine::Component {
public:
    static inline bool IsAppQuit = false;

    static T* Instance() {
        if (T* live = s_instance.get()) return live;
        if (IsAppQuit || !Engine::Runtime::Exists()) return nullptr;
        Engine::SceneObject& object = Engine::Runtime::Current().GetScene().CreateObject(T::TypeName);
        T& component = object.template AddComponent<T>();
        s_instance = Engine::Handle<T>(component);
        Place(component);
        component.New();
        return &component;
    }
    static bool HasInstance() { return s_instance.alive(); }

    // None: directly under "[EngineSingleton]".
    virtual std::optional<std::string> ParentRootName() const { return parentRootName; }
    virtual void New() {}
    virtual void Dispose() {}

    void Awake() override {
        quitHook_ = Engine::Runtime::Current().GetApplication().OnQuit([this] {
            IsAppQuit = true;
            Engine::Destroy(this->GameObject());
        });
    }

    void OnDestroy() override {
        if (s_instance.get() == this) s_instance = {};
        if (quitHook_ && Engine::Runtime::Exists())
            Engine::Runtime::Current().GetApplication().RemoveListener(quitHook_);
        quitHook_ = 0;
    }

protected:
    std::optional<std::string> parentRootName;

private:
    static void Place(T& component) {
        Engine::SceneObject* root = AppObjConst::EngineSingletonGo.get();
        if (!root) return;
        const std::optional<std::string> parentName = component.ParentRootName();
        Engine::Transform* parent = parentName ? Detail::SingletonParent(*parentName) : &root->GetTransform();
        component.GetTransform().SetParent(parent);
    }

    static inline Engine::Handle<T> s_instance;
    Engine::HookId quitHook_ = 0;
};

} // namespace Quillon
