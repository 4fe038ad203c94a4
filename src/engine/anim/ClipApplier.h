#pragma once

#include "engine/Handle.h"
#include "engine/anim/AnimationClip.h"

#include <map>
#include <string>

namespace Engine {

class Transform;
class SceneObject;

// Writes a clip's curves at one time onto an object tree (paths relative to the root).
class ClipApplier {
public:
    void Apply(Transform& root, const AnimationClip& clip, float time);

private:
    std::map<std::string, Handle<SceneObject>> targets;
    SceneObject* Resolve(Transform& root, const std::string& path);
};

} // namespace Engine
