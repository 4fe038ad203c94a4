/*
 * Samples a clip's curves at one time and writes the values to the objects their paths name.
 * Resolve turns a path into an object and remembers it by a handle, so the tree is not searched on
 * each call. Curves are applied in the order the clip holds them, and one whose object is not
 * found is skipped.
 */
#include "engine/anim/ClipApplier.h"

#include "engine/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <cmath>

namespace Engine {

SceneObject* ClipApplier::Resolve(Transform& root, const std::string& path) {
    if (path.empty()) return &root.Object();
    // The key is the path alone, so one applier should serve a single root. A dead handle leads to
    // a new search, and a path that is not found is not stored, so a part added later is picked
    // up.
    auto it = targets.find(path);
    if (it != targets.end() && it->second.alive()) return it->second.get();
    Transform* t = root.Find(path);
    if (!t) return nullptr;
    targets[path] = Handle<SceneObject>(t->Object());
    return &t->Object();
}

void ClipApplier::Apply(Transform& root, const AnimationClip& clip, float time) {
    for (const AnimationCurve& curve : clip.Curves()) {
        SceneObject* obj = Resolve(root, curve.path);
        if (!obj) continue;
        Transform& t = obj->GetTransform();
        float v = curve.Sample(time);
        switch (curve.property) {
        case AnimProperty::PositionX: {
            Vector3 p = t.LocalPosition();
            p.x = v;
            t.SetLocalPosition(p);
            break;
        }
        case AnimProperty::PositionY: {
            Vector3 p = t.LocalPosition();
            p.y = v;
            t.SetLocalPosition(p);
            break;
        }
        case AnimProperty::ScaleX: {
            Vector2 s = t.LocalScale();
            s.x = v;
            t.SetLocalScale(s);
            break;
        }
        case AnimProperty::ScaleY: {
            Vector2 s = t.LocalScale();
            s.y = v;
            t.SetLocalScale(s);
            break;
        }
        case AnimProperty::Rotation:
            t.SetLocalRotation(v);
            break;
        case AnimProperty::Alpha:
            // Only the first of these components found is written.
            if (auto* sr = obj->GetComponent<SpriteRenderer>())
                sr->color.a = v;
            else if (auto* f = obj->GetComponent<GroupFader>())
                f->alpha = v;
            else if (auto* g = obj->GetComponent<Graphic>())
                g->color.a = v;
            break;
        case AnimProperty::Sprite: {
            // The value is rounded to an index; one outside the list leaves the sprite as it was.
            auto index = static_cast<long>(std::lround(v));
            if (index < 0 || index >= static_cast<long>(curve.sprites.size())) break;
            const SpritePtr& s = curve.sprites[static_cast<size_t>(index)];
            if (auto* sr = obj->GetComponent<SpriteRenderer>())
                sr->sprite = s;
            else if (auto* img = obj->GetComponent<Image>())
                img->sprite = s;
            break;
        }
        case AnimProperty::Active: {
            bool on = v >= 0.5f;
            // Find also returns inactive objects, so a clip can switch a part back on.
            if (obj->ActiveSelf() != on) obj->SetActive(on);
            break;
        }
        }
    }
}

} // namespace Engine
