#pragma once
// A template builds an object tree under a parent and returns its root: "create a copy of T under
// P" is a call of T.
#include <functional>

#include "engine/Scene.h"

namespace Engine {

using Template = std::function<SceneObject&(Scene& scene, Transform* parent)>;

inline SceneObject& Instantiate(const Template& blueprint, Scene& scene, Transform* parent = nullptr) {
    return blueprint(scene, parent);
}

} // namespace Engine
