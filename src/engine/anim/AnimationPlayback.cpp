/*
 * Runs a small state machine over clips and moves its clock. Advance enters the default state if
 * none is current, takes a triggered transition, reports the events crossed and, once a one-shot
 * clip has reached its end, follows a transition out. Play and transitions both go through Enter,
 * which resets the clock and marks the state fresh, so events at the start time still fire.
 */
#include "engine/anim/AnimationPlayback.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

AnimatorState& AnimationPlayback::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                           float s) {
    if (!clip) throw std::invalid_argument("animator state " + name + " has no clip");
    // Adding a name again replaces its clip and speed but keeps its transitions.
    AnimatorState& st = states[name];
    st.name = name;
    st.clip = std::move(clip);
    st.speed = s;
    if (defaultState.empty()) defaultState = name;
    // The map's nodes do not move: the current state pointer stays valid.
    return st;
}

AnimatorState* AnimationPlayback::FindState(const std::string& name) {
    auto it = states.find(name);
    return it == states.end() ? nullptr : &it->second;
}

void AnimationPlayback::Enter(AnimatorState& s, float startTime) {
    current = &s;
    time = startTime;
    fresh = true;
    ++generation;
}

void AnimationPlayback::Play(const std::string& state, float normalizedTime) {
    AnimatorState* s = FindState(state);
    if (!s) throw std::invalid_argument("animator has no state " + state);
    Enter(*s, normalizedTime * s->clip->Length());
}

float AnimationPlayback::NormalizedTime() const {
    if (!current) return 0;
    return time / current->clip->Length();
}

float AnimationPlayback::ClipTime() const {
    if (!current) return 0;
    float len = current->clip->Length();
    if (current->clip->Loop()) {
        // fmod keeps the sign: -0.3 s in a 1 s clip gives -0.3, which is shifted to 0.7.
        float t = std::fmod(time, len);
        return t < 0 ? t + len : t;
    }
    return std::clamp(time, 0.0f, len);
}

bool AnimationPlayback::TakeTransition(bool clipEnded) {
    // The first match in list order wins, and only its trigger is used up; other triggers stay set
    // until taken or reset.
    for (const auto& tr : current->transitions) {
        bool go = tr.trigger.empty() ? clipEnded : triggers.count(tr.trigger) > 0;
        if (!go) continue;
        if (!tr.trigger.empty()) triggers.erase(tr.trigger);
        AnimatorState* target = FindState(tr.target);
        if (!target) throw std::invalid_argument("animator has no state " + tr.target);
        Enter(*target, 0);
        return true;
    }
    return false;
}

void AnimationPlayback::Advance(float dt, std::vector<const std::string*>& out) {
    if (!current) {
        AnimatorState* d = FindState(defaultState);
        if (!d) return;
        Enter(*d, 0);
    }
    TakeTransition(false); // a set trigger switches state before the clock moves
    const AnimationClip& clip = *current->clip;
    const float len = clip.Length();
    float from = time;
    float to = time + dt * speed * current->speed;
    bool includeFrom = fresh;
    fresh = false;
    if (to < from) { // playing backwards: no events, just move
        time = to;
        return;
    }
    if (clip.Loop()) {
        // Events of every cycle crossed, in order.
        float cycleStart = std::floor(from / len) * len;
        float a = from - cycleStart;
        float remaining = to - from;
        // From 0.9 over 0.3 s in a 1 s clip, the first pass covers 0.9 to 1 and the second 0 to
        // 0.2, with its start included.
        while (remaining >= 0) {
            float b = std::min(len, a + remaining);
            clip.EventsBetween(a, b, includeFrom, out);
            remaining -= (b - a);
            if (b < len || remaining <= 0) break;
            a = 0;
            includeFrom = true;
        }
        time = to;
        return;
    }
    clip.EventsBetween(from, std::min(to, len), includeFrom, out);
    time = to;
    // Same tolerance as EventsBetween, so the state ends on the step that reports an event at the
    // clip's end. The target starts at 0; time past the end is not carried over.
    if (time >= len - 1e-4f) TakeTransition(true);
}

} // namespace Engine
