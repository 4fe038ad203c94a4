/*
 * Holds the parts of an object that need its Scene. SetActive and Attach change the object's own
 * data first and then let the Scene work out which hooks to run.
 */
#include "engine/SceneObject.h"

#include <stdexcept>
#include <string>

#include "engine/Scene.h"

namespace Engine {

SceneObject::~SceneObject() {
    MarkDestroyed();
    // Components die first, and know it, before the object they point at.
    components_.clear();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_.RefreshActive(*this);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("layer " + std::to_string(layer) + " is not in 0-31");
    // Counts real changes only: setting layer 3 on an object already on 3 leaves the counter
    // alone.
    if (layer_ != layer) ++layerChanges_;
    layer_ = layer;
}

void SceneObject::Attach(std::unique_ptr<Component> component, std::uint8_t phases) {
    if (destroying_)
        throw std::logic_error("cannot add a component to \"" + name_ + "\" while it is destroyed");
    Component& c = *component;
    // Register and SyncComponent read object_ and phases_, so these come first. SyncComponent is
    // last because it may run Awake, which can already look up this component.
    c.object_ = this;
    c.phases_ = phases;
    components_.push_back(std::move(component));
    if (phases & Component::kContacts) contactListeners_.push_back(&c);
    scene_.Register(c);
    scene_.SyncComponent(c);
}

void SceneObject::SendMessage(const std::string& name, const std::any& arg) {
    if (!activeInHierarchy_) return;
    // Components added by a handler do not receive this message.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        Component& c = *components_[i];
        CallHook(c, "OnMessage", [&] { c.OnMessage(name, arg); });
    }
}

} // namespace Engine
