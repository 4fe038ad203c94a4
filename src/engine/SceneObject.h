#pragma once
// A named node of the scene: a Transform, an active flag, a tag, a physics layer and components.
// Objects are created and destroyed only through their Scene, which owns them.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace Engine {

class Scene;

class SceneObject final : public Lifetime {
public:
    ~SceneObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene& GetScene() const { return scene_; }
    Handle<SceneObject> GetHandle() { return Handle<SceneObject>(*this); }

    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer); // 0-31, throws std::out_of_range
    // Grows with every layer change of any object, so that the physics stage re-reads layers only
    // after one.
    static std::uint64_t LayerChanges() { return layerChanges_; }

    // Constructs T, attaches it and runs Awake/OnEnable at once when the object is active.
    template <class T, class... Args> T& AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // The same into a buffer the caller keeps (cleared first), for callers that run every frame.
    template <class T> void GetComponents(std::vector<T*>& out) const;
    // This object first, then its parents; inactive objects are skipped unless asked for.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    // This object and its descendants, depth first in child order.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    std::size_t ComponentCount() const { return components_.size(); }
    // The components whose type overrides a contact hook, in the order they were added.
    const std::vector<Component*>& ContactListeners() const { return contactListeners_; }

    // Delivers OnMessage to every component of an active object.
    void SendMessage(const std::string& name, const std::any& arg = {});

private:
    friend class Scene;
    friend class Transform;
    SceneObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}
    void Attach(std::unique_ptr<Component> component, std::uint8_t phases);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    Scene& scene_;
    std::string name_;
    Transform transform_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool keepAcrossLoads_ = false;
    std::size_t sceneIndex_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Component*> contactListeners_;
    static inline std::uint64_t layerChanges_ = 0;
};

template <class T, class... Args> T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    Attach(std::move(owned), Component::PhasesOf<T>());
    return component;
}

template <class T> T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T> void SceneObject::GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T> T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        const SceneObject& o = t->Object();
        if (!includeInactive && !o.activeInHierarchy_) continue;
        if (T* found = o.GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T> void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (int i = 0; i < transform_.ChildCount(); ++i)
        transform_.GetChild(i).Object().CollectInChildren(out, includeInactive);
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    CollectInChildren(out, includeInactive);
}

template <class T> T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return object_->GetComponentInParent<T>(includeInactive);
}

template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return object_->GetComponentsInChildren<T>(includeInactive);
}

} // namespace Engine
