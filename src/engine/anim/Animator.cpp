/*
 * Drives clips on an object in two ways: Animator through the state machine of AnimationPlayback,
 * PoseAnimator through one named animation and a clock of its own. In both, Update moves the clock
 * and collects the crossed events, writes the pose with the applier, and delivers the events last,
 * so handlers see the object already posed. Delivery stops early when a handler switches what is
 * playing.
 */
#include "engine/anim/Animator.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {

// `listeners` is the caller's buffer, reused from frame to frame.
void DeliverEvents(SceneObject& obj, const std::vector<const std::string*>& events,
                   std::vector<Component*>& listeners, const std::function<bool()>& stillValid) {
    for (const std::string* event : events) {
        const std::string& name = *event;
        obj.GetComponents(listeners);
        for (Component* c : listeners)
            if (c->IsActiveAndEnabled()) CallHook(*c, "OnAnimationEvent", [&] { c->OnAnimationEvent(name); });
        if (!stillValid()) break; // a handler switched state: the rest belonged to the old one
    }
}

} // namespace

void Animator::AddTransition(const std::string& from, std::string trigger, std::string to) {
    AnimatorState* s = playback.FindState(from);
    if (!s) throw std::invalid_argument("animator has no state " + from);
    s->transitions.push_back({std::move(trigger), std::move(to)});
}

void Animator::Update() {
    events.clear();
    playback.Advance(unscaledTime ? Time::Get().unscaledDeltaTime : Time::Get().deltaTime, events);
    if (const AnimatorState* s = playback.Current())
        applier.Apply(GetTransform(), *s->clip, playback.ClipTime());
    if (events.empty()) return;
    // Read after Advance, so a transition taken there does not cut off the old clip's events; only
    // a switch made by a handler does.
    const unsigned gen = playback.Generation();
    DeliverEvents(GameObject(), events, listeners, [&] { return playback.Generation() == gen; });
}

void PoseAnimator::AddAnimation(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) throw std::invalid_argument("pose animation without a clip");
    animations[clip->Name()] = std::move(clip);
}

void PoseAnimator::Play(const std::string& name, bool lp) {
    if (!animations.count(name)) throw std::invalid_argument("no pose animation " + name);
    // Restarts even if this name is already playing. The fresh flag lets events at time 0 fire and
    // also tells the delivery check in Update about the restart.
    current = name;
    loop = lp;
    time = 0;
    fresh = true;
}

void ShowOnly(const PoseAnimator* shown, std::initializer_list<PoseAnimator*> poses) {
    for (PoseAnimator* pose : poses) {
        // Comes before the comparison, so with shown null the remaining sets are all hidden.
        if (!pose) continue;
        if (pose == shown)
            pose->Show();
        else
            pose->Hide();
    }
}

bool PoseAnimator::IsComplete() const {
    auto it = animations.find(current);
    // A current name with no animation counts as complete; a looping animation never does.
    return it == animations.end() || (!loop && time >= it->second->Length());
}

void PoseAnimator::SetVisible(bool v) {
    visible = v;
    GameObject().GetComponentsInChildren(renderers, true);
    for (SpriteRenderer* sr : renderers)
        sr->SetEnabled(v);
}

void PoseAnimator::Update() {
    auto it = animations.find(current);
    if (it == animations.end()) return;
    // Held to the end: the events delivered below point into it.
    const std::shared_ptr<const AnimationClip> held = it->second;
    const AnimationClip& clip = *held;
    float len = clip.Length();
    float from = time;
    time += Time::Get().deltaTime * timeScale;
    events.clear();
    // In a 1 s loop, a step from 0.9 to 1.1 wraps to a = 0.9 and b = 0.1 and is split at the
    // clip's end. A step of a whole length or more reports each event once.
    if (loop) {
        float a = std::fmod(from, len), b = std::fmod(time, len);
        if (time - from >= len)
            clip.EventsBetween(0, len, true, events);
        else if (b >= a)
            clip.EventsBetween(a, b, fresh, events);
        else {
            clip.EventsBetween(a, len, fresh, events);
            clip.EventsBetween(0, b, true, events);
        }
    } else if (from < len) {
        clip.EventsBetween(from, std::min(time, len), fresh, events);
    }
    fresh = false;
    float sampleAt = loop ? std::fmod(time, len) : std::min(time, len);
    applier.Apply(GetTransform(), clip, sampleAt);
    if (zSpacing != 0.0f) {
        Transform& t = GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i) {
            Vector3 p = t.GetChild(i).LocalPosition();
            // Apply writes only x and y of a position, so z is free for this: with a spacing of
            // 0.1 the third child sits at -0.2.
            p.z = -zSpacing * static_cast<float>(i);
            t.GetChild(i).SetLocalPosition(p);
        }
    }
    if (!events.empty()) {
        std::string playing = current;
        DeliverEvents(GameObject(), events, listeners, [&] { return current == playing && !fresh; });
    }
}

} // namespace Engine
