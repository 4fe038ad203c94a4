/*
 * Computes world values by walking the parent chain on demand; nothing is cached, so a change to
 * an ancestor shows in the next read. World setters convert into the parent's space and go through
 * the local setters, which notify watchers. Tree edits work on one sibling list, held by the
 * parent or, for roots, by the scene. watchedBelow_ has to match the watchers in a subtree,
 * because notification skips branches where it is zero.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace Engine {
namespace {

Vector3 Rotate(Vector3 p, float degrees) {
    // Keeps unrotated points exact instead of passing them through rounding.
    if (degrees == 0.0f) return p;
    const double r = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return {static_cast<float>(p.x * c - p.y * s), static_cast<float>(p.x * s + p.y * c), p.z};
}

// An axis scaled to 0 cannot be inverted; it reads as 0 rather than infinity or NaN.
float SafeDivide(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}

} // namespace

// Scale, then rotate, then translate: with scale 2, rotation 90 and position (5, 0), the point (1,
// 0) becomes (2, 0), (0, 2) and finally (5, 2).
Vector3 Transform::ApplyLocal(Vector3 p) const {
    p.x *= localScale_.x;
    p.y *= localScale_.y;
    return Rotate(p, localRotation_) + localPosition_;
}

// Undoes ApplyLocal's steps in reverse order, so (5, 2) in that example returns to (1, 0).
Vector3 Transform::UnapplyLocal(Vector3 p) const {
    p = Rotate(p - localPosition_, -localRotation_);
    return {SafeDivide(p.x, localScale_.x), SafeDivide(p.y, localScale_.y), p.z};
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    for (const Transform* t = this; t; t = t->parent_)
        local = t->ApplyLocal(local);
    return local;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // The root's placement is undone first; recursion keeps this free of allocations, as bodies
    // under a parent call it after every physics step.
    if (parent_) world = parent_->InverseTransformPoint(world);
    return UnapplyLocal(world);
}

Vector3 Transform::Position() const {
    // localPosition_ is already in the parent's space, so this transform's own rotation and scale
    // must not be applied.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

// The sum is not wrapped: 270 under 180 gives 450.
float Transform::Rotation() const {
    float r = 0.0f;
    for (const Transform* t = this; t; t = t->parent_)
        r += t->localRotation_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    SetLocalRotation(worldDegrees - (parent_ ? parent_->Rotation() : 0.0f));
}

Vector2 Transform::LossyScale() const {
    Vector2 s{1.0f, 1.0f};
    for (const Transform* t = this; t; t = t->parent_) {
        s.x *= t->localScale_.x;
        s.y *= t->localScale_.y;
    }
    return s;
}

// The result depends on parent_, so SetParent calls it once before and once after changing that.
std::vector<Transform*>& Transform::Siblings() const {
    return parent_ ? parent_->children_ : owner_.GetScene().roots_;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

// All checks come before the first change, so a throw leaves the tree as it was. Passing the
// current parent returns early and keeps the sibling order.
void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (owner_.destroying_)
        throw std::logic_error("cannot move \"" + owner_.Name() + "\" while it is destroyed");
    if (parent && parent->IsChildOf(*this))
        throw std::invalid_argument("cannot parent \"" + owner_.Name() + "\" under itself or its descendant");
    if (parent && &parent->owner_.GetScene() != &owner_.GetScene())
        throw std::invalid_argument("cannot parent \"" + owner_.Name() + "\" into another scene");
    if (parent && parent->owner_.destroying_)
        throw std::logic_error("cannot parent \"" + owner_.Name() + "\" under an object being destroyed");

    // Must be read while parent_ is still the old one.
    const Vector3 worldPosition = Position();
    const float worldRotation = Rotation();
    const Vector2 worldScale = LossyScale();

    auto& oldSiblings = Siblings();
    oldSiblings.erase(std::find(oldSiblings.begin(), oldSiblings.end(), this));
    Transform* const oldParent = parent_;
    parent_ = parent;
    Siblings().push_back(this);

    if (keepWorld) {
        const Vector2 parentScale = parent_ ? parent_->LossyScale() : Vector2{1.0f, 1.0f};
        // World scale 2 under a parent of scale 4 becomes local 0.5. Written directly, as the
        // setters below notify watchers.
        localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y)};
        SetRotation(worldRotation);
        SetPosition(worldPosition);
    }
    if (watchedBelow_) {
        // The subtree's watchers leave the old chain's counts for the new one's.
        const std::uint32_t n = watchedBelow_;
        // CountWatchers climbs from parent_, so the old parent is put back briefly to subtract
        // from its chain.
        parent_ = oldParent;
        CountWatchers(-static_cast<std::int64_t>(n));
        parent_ = parent;
        CountWatchers(n);
        // Needed when keepWorld is false, as no setter has run; otherwise watchers hear the same
        // move again.
        NotifyWatchers();
    }
    owner_.GetScene().RefreshActive(owner_);
}

void Transform::CountWatchers(std::int64_t delta) {
    // Only the ancestors: callers have already counted this transform itself.
    for (Transform* t = parent_; t; t = t->parent_)
        t->watchedBelow_ = static_cast<std::uint32_t>(t->watchedBelow_ + delta);
}

// The link lives inside the watcher, so it must not be in a list already: a second add would
// overwrite that link.
void Transform::AddWatcher(TransformWatcher& watcher) {
    watcher.nextWatcher_ = watchers_;
    watchers_ = &watcher;
    ++watchedBelow_;
    CountWatchers(1);
}

void Transform::RemoveWatcher(TransformWatcher& watcher) {
    // Walks the links rather than the watchers, so the head needs no special case. An unknown
    // watcher leaves the counts alone.
    for (TransformWatcher** at = &watchers_; *at; at = &(*at)->nextWatcher_) {
        if (*at != &watcher) continue;
        *at = watcher.nextWatcher_;
        watcher.nextWatcher_ = nullptr;
        --watchedBelow_;
        CountWatchers(-1);
        return;
    }
}

void Transform::NotifyWatchers() {
    // A watcher only records the move (it never moves transforms from here), so the tree stays
    // as it is during the walk.
    for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_)
        w->TransformMoved();
    for (Transform* child : children_)
        if (child->watchedBelow_) child->NotifyWatchers();
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        throw std::out_of_range("child index " + std::to_string(index) + " of \"" + owner_.Name() + "\"");
    return *children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = Siblings();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    siblings.erase(siblings.begin() + GetSiblingIndex());
    // Clamped after the erase, so index is the final place: moving A to 1 in A, B, C gives B, A,
    // C.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::SetAsLastSibling() {
    // One past the last index; the clamp brings it back to the end.
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

// Takes the first child matching each name and does not backtrack to a later namesake.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const auto& kids = at->children_;
        auto it =
            std::find_if(kids.begin(), kids.end(), [name](Transform* c) { return c->owner_.Name() == name; });
        if (it == kids.end()) return nullptr;
        at = *it;
    }
    // An empty path yields null, not this transform.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

} // namespace Engine
