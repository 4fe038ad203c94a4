#pragma once
// Position, rotation about the screen axis and scale of a SceneObject, relative to its parent,
// plus the ordered list of its children. World values are computed through the parent chain.
#include <string_view>
#include <vector>

#include "engine/Vector.h"

namespace Engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return owner_; }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position) { localPosition_ = position; }
    float LocalRotation() const { return localRotation_; } // degrees, counter-clockwise
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vector2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector2 scale) { localScale_ = scale; }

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

private:
    friend class Scene;
    std::vector<Transform*>& Siblings() const;
    Vector3 ApplyLocal(Vector3 p) const;
    Vector3 UnapplyLocal(Vector3 p) const;

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    float localRotation_ = 0.0f;
    Vector2 localScale_{1.0f, 1.0f};
};

} // namespace Engine
