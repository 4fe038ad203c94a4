#pragma once
// Position, rotation about the screen axis and scale of a SceneObject, relative to its parent,
// plus the ordered list of its children. World values are computed through the parent chain.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Vector.h"

namespace Engine {

class SceneObject;

// Told when its transform, or one above it, is moved, turned, scaled or reparented, so that
// whatever mirrors world places (physics bodies) looks only at what moved instead of polling.
class TransformWatcher {
public:
    virtual void TransformMoved() = 0;

protected:
    ~TransformWatcher() = default;

private:
    friend class Transform;
    TransformWatcher* nextWatcher_ = nullptr;
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return owner_; }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position) {
        localPosition_ = position;
        Moved();
    }
    float LocalRotation() const { return localRotation_; } // degrees, counter-clockwise
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        Moved();
    }
    Vector2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector2 scale) {
        localScale_ = scale;
        Moved();
    }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    // World scale as the product of the chain's scales (exact while no parent is rotated
    // against a non-uniform scale, which 2D scenes avoid).
    Vector2 LossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* Parent() const { return parent_; }
    // Throws std::invalid_argument when `parent` is this transform or one of its descendants.
    void SetParent(Transform* parent, bool keepWorld = false);
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const; // true for itself too

    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const; // throws std::out_of_range
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index); // clamped to the sibling range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Descendant by relative path of child names ("Preset/Floor"), inactive ones included.
    Transform* Find(std::string_view path) const;

    // A watcher hears of every move of this transform and of those above it until removed (at
    // the latest before the object is destroyed or the watcher goes away).
    void AddWatcher(TransformWatcher& watcher);
    void RemoveWatcher(TransformWatcher& watcher);

private:
    friend class Scene;
    std::vector<Transform*>& Siblings() const;
    Vector3 ApplyLocal(Vector3 p) const;
    Vector3 UnapplyLocal(Vector3 p) const;
    // Only subtrees holding watchers pay for a move beyond this test.
    void Moved() {
        if (watchedBelow_) NotifyWatchers();
    }
    void NotifyWatchers();
    void CountWatchers(std::int64_t delta);

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    float localRotation_ = 0.0f;
    Vector2 localScale_{1.0f, 1.0f};
    TransformWatcher* watchers_ = nullptr;
    std::uint32_t watchedBelow_ = 0; // watchers on this transform and its descendants
};

} // namespace Engine
