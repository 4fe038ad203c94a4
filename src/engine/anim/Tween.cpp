/*
 * Builds tweens for values and transforms on top of TweenSystem. The transform calls share
 * OnTransform, which pairs a getter for the start value with a setter for the blend. It keeps a
 * handle instead of a reference, so the object may be destroyed while its tween is waiting.
 */
#include "engine/anim/Tween.h"

#include "engine/SceneObject.h"

#include <optional>

namespace Engine::Tween {

namespace {

template <class V, class Get, class Set>
TweenRef OnTransform(Transform& target, V to, float duration, Get get, Set set) {
    Handle<SceneObject> handle(target.Object());
    auto apply = [handle, from = std::optional<V>(), to, get, set](float k) mutable {
        SceneObject* obj = handle.get();
        // Needed besides the SetTarget check below: completing a tween through Kill applies it
        // without asking alive.
        if (!obj) return;
        Transform& t = obj->GetTransform();
        // The lambda is mutable so that the start read on its first call is kept for the later
        // ones.
        if (!from) from = get(t);
        set(t, *from, to, k);
    };
    static_assert(SmallFunction<void(float)>::StoredInPlace<decltype(apply)>,
                  "a transform tween fits in place");
    return TweenSystem::Tweens().Start(duration, std::move(apply)).SetTarget([handle] {
        return handle.alive();
    });
}

Vector3 Mix(Vector3 a, Vector3 b, float k) {
    return {Lerp(a.x, b.x, k), Lerp(a.y, b.y, k), Lerp(a.z, b.z, k)};
}

} // namespace

TweenRef Value(float from, float to, float duration, SmallFunction<void(float)> onValue) {
    return TweenSystem::Tweens().Start(duration, from, to, std::move(onValue));
}

TweenRef Move(Transform& target, Vector3 to, float duration) {
    // The end value is written as given, since a + (b - a) can round to something else.
    return OnTransform(
        target, to, duration, [](Transform& t) { return t.Position(); },
        [](Transform& t, Vector3 a, Vector3 b, float k) { t.SetPosition(k >= 1.0f ? b : Mix(a, b, k)); });
}

TweenRef MoveLocal(Transform& target, Vector3 to, float duration) {
    return OnTransform(
        target, to, duration, [](Transform& t) { return t.LocalPosition(); },
        [](Transform& t, Vector3 a, Vector3 b, float k) {
            t.SetLocalPosition(k >= 1.0f ? b : Mix(a, b, k));
        });
}

TweenRef Scale(Transform& target, Vector2 to, float duration) {
    return OnTransform(
        target, to, duration, [](Transform& t) { return t.LocalScale(); },
        [](Transform& t, Vector2 a, Vector2 b, float k) {
            t.SetLocalScale(k >= 1.0f ? b : Vector2{Lerp(a.x, b.x, k), Lerp(a.y, b.y, k)});
        });
}

void KillAll(bool complete) {
    TweenSystem::Tweens().KillAll(complete);
}

} // namespace Engine::Tween
