/*
 * Keeps the scene's objects and turns changes of their active state into component hooks.
 * SyncComponent is the one place that compares what a component should be with what it is and runs
 * Awake, OnEnable or OnDisable; RefreshActive and both destroy paths go through it. Hooks can
 * change the scene while a list is being walked, so lists that hooks can grow are walked by index,
 * removed components leave null slots, and requested destroys wait in a queue until
 * RunDueDestroys.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

#include "engine/RoutineScheduler.h"
#include "engine/Time.h"

namespace Engine {
namespace {

constexpr std::uint8_t kPhaseBits[3] = {Component::kFixedUpdate, Component::kUpdate, Component::kLateUpdate};

void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        CollectSubtree(t.GetChild(i).Object(), out);
}

} // namespace

Scene::Scene(RoutineScheduler& routines, const Time& time) : routines_(routines), time_(time) {}

Scene::~Scene() {
    Clear();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    // The subtree to destroy is collected before its hooks run, so a child added later would be
    // missed and outlive its parent.
    if (parent && parent->Object().destroying_)
        throw std::logic_error("cannot create \"" + name + "\" under an object being destroyed");
    if (parent && &parent->Object().GetScene() != this)
        throw std::invalid_argument("cannot create \"" + name + "\" under an object of another scene");
    std::unique_ptr<SceneObject> owned(new SceneObject(*this, std::move(name)));
    SceneObject& object = *owned;
    object.sceneIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    Transform& t = object.GetTransform();
    t.parent_ = parent;
    t.Siblings().push_back(&t);
    object.activeInHierarchy_ = !parent || parent->Object().ActiveInHierarchy();
    return object;
}

SceneObject* Scene::Find(std::string_view name) const {
    std::deque<Transform*> queue(roots_.begin(), roots_.end());
    while (!queue.empty()) {
        Transform* t = queue.front();
        queue.pop_front();
        SceneObject& o = t->Object();
        if (!o.ActiveInHierarchy()) continue; // its subtree is inactive too
        if (o.Name() == name) return &o;
        for (int i = 0; i < t->ChildCount(); ++i)
            queue.push_back(&t->GetChild(i));
    }
    return nullptr;
}

SceneObject* Scene::FindPath(std::string_view path, bool includeInactive) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    SceneObject* inactive = nullptr;
    for (Transform* root : roots_) {
        if (root->Object().Name() != rootName) continue;
        // "Preset/Floor" looks for "Floor" below each root named "Preset"; a root without it, or
        // with an inactive one, doesn't end the search.
        Transform* t = slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
        if (!t) continue;
        if (t->Object().ActiveInHierarchy()) return &t->Object();
        if (!inactive) inactive = &t->Object();
    }
    return includeInactive ? inactive : nullptr;
}

void Scene::Destroy(SceneObject& object, float delay) {
    // Holds a handle, as the target may be gone before it is due. At game time 10 a delay of 2
    // gives 12; a negative delay counts as zero.
    pendingDestroys_.push_back({object.GetHandle(), {}, time_.timeAsDouble + std::max(0.0f, delay)});
}

void Scene::Destroy(Component& component, float delay) {
    pendingDestroys_.push_back({{}, component.GetHandle(), time_.timeAsDouble + std::max(0.0f, delay)});
}

void Scene::KeepAcrossLoads(SceneObject& object) {
    object.GetTransform().Root().Object().keepAcrossLoads_ = true;
}

void Scene::Reload() {
    for (Transform* root : roots_)
        if (!root->Object().keepAcrossLoads_) Destroy(root->Object());
}

void Scene::Clear() {
    // Reads roots_ afresh each round, so objects that hooks add to it on the way are destroyed
    // too.
    while (!roots_.empty())
        DestroyObjectNow(roots_.back()->Object());
    pendingDestroys_.clear();
}

void Scene::RunDueDestroys() {
    // Destroys requested by OnDestroy hooks of this pass still count as due this frame.
    destroyScratch_.clear();
    for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
        if (pendingDestroys_[i].due > time_.timeAsDouble + kTimeTolerance) {
            destroyScratch_.push_back(std::move(pendingDestroys_[i]));
            continue;
        }
        const PendingDestroy due = std::move(pendingDestroys_[i]);
        if (SceneObject* o = due.object.get())
            DestroyObjectNow(*o);
        else if (Component* c = due.component.get())
            DestroyComponentNow(*c);
    }
    std::swap(pendingDestroys_, destroyScratch_);
    // No phase pass is under way at the end of the frame, so slots can move now.
    for (int i = 0; i < 3; ++i)
        if (phases_[i].holes) Compact(phases_[i], i);
}

void Scene::Register(Component& component) {
    for (int i = 0; i < 3; ++i) {
        if (!(component.phases_ & kPhaseBits[i])) continue;
        component.phaseIndex_[i] = static_cast<std::uint32_t>(phases_[i].items.size());
        phases_[i].items.push_back(&component);
    }
}

void Scene::Unregister(Component& component) {
    for (int i = 0; i < 3; ++i) {
        if (!(component.phases_ & kPhaseBits[i])) continue;
        // Erasing would shift the slots of later components while their phaseIndex_ still holds
        // the old ones, and RunPhase may be midway through the list.
        phases_[i].items[component.phaseIndex_[i]] = nullptr;
        ++phases_[i].holes;
    }
}

void Scene::Compact(PhaseList& list, int index) {
    // Keeps the order: [A, null, C] becomes [A, C], and C's index goes from 2 to 1.
    std::erase(list.items, nullptr);
    for (std::size_t i = 0; i < list.items.size(); ++i)
        list.items[i]->phaseIndex_[index] = static_cast<std::uint32_t>(i);
    list.holes = 0;
}

void Scene::DropPendingStart(Component& component) {
    if (!component.startQueued_) return;
    component.startQueued_ = false;
    auto it = std::find(pendingStarts_.begin(), pendingStarts_.end(), &component);
    // Nulled, not erased, as RunStarts may be walking the list.
    if (it != pendingStarts_.end()) *it = nullptr;
}

void Scene::SyncComponent(Component& c) {
    SceneObject& o = *c.object_;
    // Awake needs only an active object, so it runs on a disabled component too, and once in its
    // life.
    if (!c.awoken_ && o.activeInHierarchy_ && !c.destroyed_) {
        c.awoken_ = true;
        CallHook(c, "Awake", [&c] { c.Awake(); });
    }
    // Re-read: Awake may have disabled the component or its object.
    const bool want = !c.destroyed_ && c.enabled_ && o.activeInHierarchy_;
    if (want && !c.active_) {
        // Set before the hook, so that a nested call from OnEnable sees the new state and doesn't
        // run the hook again.
        c.active_ = true;
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.push_back(&c);
        }
        CallHook(c, "OnEnable", [&c] { c.OnEnable(); });
    } else if (!want && c.active_) {
        c.active_ = false;
        DropPendingStart(c);
        CallHook(c, "OnDisable", [&c] { c.OnDisable(); });
        // Comes after OnDisable, so routines started by that hook are stopped as well.
        routines_.StopAll(c);
    }
}

void Scene::RefreshActive(SceneObject& object) {
    if (object.destroying_) return;
    const Transform* parent = object.GetTransform().Parent();
    const bool now = object.activeSelf_ && (!parent || parent->Object().activeInHierarchy_);
    // Switching on a child of an inactive parent ends here: activeSelf_ is true, but the object
    // stays inactive. The same test spares the subtree of a child that is itself switched off.
    if (now == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = now;
    // Index loops: hooks may add components or children while we walk.
    const std::size_t count = object.components_.size();
    for (std::size_t i = 0; i < count && i < object.components_.size(); ++i)
        SyncComponent(*object.components_[i]);
    // The children as they were, on one stack shared by the nested calls: pooled objects switch
    // on and off all the time.
    const std::size_t base = refreshStack_.size();
    const auto& children = object.GetTransform().children_;
    refreshStack_.insert(refreshStack_.end(), children.begin(), children.end());
    struct Unwind {
        std::vector<Transform*>& stack;
        std::size_t base;
        ~Unwind() { stack.resize(base); }
    } unwind{refreshStack_, base};
    const std::size_t end = refreshStack_.size();
    // By index, because nested calls push onto the same stack and may reallocate it.
    for (std::size_t i = base; i < end; ++i) {
        Transform* child = refreshStack_[i];
        if (child->Parent() == &object.GetTransform()) RefreshActive(child->Object());
    }
}

void Scene::RunStarts() {
    // The size is read each round, so components activated by a Start hook get theirs in the same
    // call.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        if (!c || !c->active_) continue;
        // Taken off the queue before the hook, so a Start that disables its component finds
        // nothing left to drop.
        pendingStarts_[i] = nullptr;
        c->startQueued_ = false;
        c->started_ = true;
        CallHook(*c, "Start", [c] { c->Start(); });
    }
    std::erase(pendingStarts_, nullptr);
}

template <auto Hook> void Scene::RunPhase(PhaseList& list, const char* name) {
    // Components added during the pass start next frame, so the pass ends where it began.
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        // A component created during Update has no Start until the next frame, so LateUpdate skips
        // it too.
        if (c && c->active_ && c->started_) CallHook(*c, name, [c] { (c->*Hook)(); });
    }
}

void Scene::RunFixedUpdate() {
    RunPhase<&Component::FixedUpdate>(phases_[0], "FixedUpdate");
}
void Scene::RunUpdate() {
    RunPhase<&Component::Update>(phases_[1], "Update");
}
void Scene::RunLateUpdate() {
    RunPhase<&Component::LateUpdate>(phases_[2], "LateUpdate");
}

void Scene::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    // Makes SyncComponent settle on inactive, and keeps Awake from running on a component that
    // never had it.
    c.destroyed_ = true;
    SyncComponent(c); // OnDisable and routine stop, when it was running
    if (c.awoken_) CallHook(c, "OnDestroy", [&c] { c.OnDestroy(); });
    // Needed again, as OnDestroy may have started routines.
    routines_.StopAll(c);
    DropPendingStart(c);
    Unregister(c);
    if (c.phases_ & Component::kContacts) std::erase(c.object_->contactListeners_, &c);
    auto& owned = c.object_->components_;
    auto it = std::find_if(owned.begin(), owned.end(), [&c](const auto& p) { return p.get() == &c; });
    // Moved out so that the component's destructor runs when the list no longer holds it.
    std::unique_ptr<Component> doomed = std::move(*it);
    owned.erase(it);
}

void Scene::DestroyObjectNow(SceneObject& object) {
    if (object.destroying_) return;
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    // First the whole tree goes inactive (OnDisable everywhere), then OnDestroy everywhere, as
    // OnDestroy of a parent may still look at its children.
    for (SceneObject* o : subtree) {
        // Also turns away a second destroy of the same object and RefreshActive calls from hooks.
        o->destroying_ = true;
        o->activeInHierarchy_ = false;
    }
    for (SceneObject* o : subtree)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            o->components_[i]->destroyed_ = true;
            SyncComponent(*o->components_[i]);
        }
    for (SceneObject* o : subtree)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_) CallHook(c, "OnDestroy", [&c] { c.OnDestroy(); });
        }
    // Waits for the last hook, since an OnDestroy may still start routines on another component of
    // the tree.
    for (SceneObject* o : subtree)
        for (auto& c : o->components_) {
            routines_.StopAll(*c);
            DropPendingStart(*c);
            Unregister(*c);
        }

    Transform& t = object.GetTransform();
    auto& siblings = t.Siblings();
    // Only the top object is unlinked; its descendants are freed along with it.
    siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
    // A watcher left behind (one that lives on without the object) must not keep counts above.
    if (t.watchedBelow_) t.CountWatchers(-static_cast<std::int64_t>(t.watchedBelow_));
    t.parent_ = nullptr;
    for (SceneObject* o : subtree) {
        const std::size_t at = o->sceneIndex_;
        std::unique_ptr<SceneObject> doomed = std::move(objects_[at]);
        // Fills the gap with the last object: of five objects, removing index 1 moves index 4
        // there. So objects_ doesn't keep creation order.
        if (at + 1 != objects_.size()) {
            objects_[at] = std::move(objects_.back());
            objects_[at]->sceneIndex_ = at;
        }
        objects_.pop_back();
    }
}

} // namespace Engine
