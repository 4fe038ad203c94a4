/*
 * Stores keyframed curves and timed events, and answers two questions: a curve's value at a time,
 * and which events a stretch of time crosses. The builder calls keep keys and events sorted by
 * time, and both lookups rely on that order. They return the clip itself, so calls can be chained.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

float AnimationCurve::Sample(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The checks above leave a time strictly between the first and last key, so next - 1 exists.
    // Keys (0, 0) and (2, 10) at time 0.5 give 2.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (Steps() || b.time <= a.time) return a.value;
    return a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time);
}

AnimationClip::AnimationClip(std::string n, float len, bool lp) : name(std::move(n)), length(len), loop(lp) {
    // Written as a negation so that NaN is refused too; playback divides by the length.
    if (!(length > 0)) throw std::invalid_argument("animation clip " + name + " needs a positive length");
}

AnimationClip& AnimationClip::Curve(std::string path, AnimProperty property, std::vector<Keyframe> keys) {
    std::sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    curves.push_back({std::move(path), property, std::move(keys), {}});
    return *this;
}

AnimationClip& AnimationClip::SpriteSwap(std::string path, std::vector<Keyframe> keys,
                                         std::vector<SpritePtr> sprites) {
    Curve(std::move(path), AnimProperty::Sprite, std::move(keys));
    curves.back().sprites = std::move(sprites);
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string eventName) {
    // Events at the same time stay in the order they were added.
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, {time, std::move(eventName)});
    return *this;
}

void AnimationClip::EventsBetween(float from, float to, bool includeFrom,
                                  std::vector<const std::string*>& out) const {
    // Stepped clocks add up in single precision: 50 steps of 0.02 s fall just short of 1 s, and an
    // event due at 1 s must still fire on the 50th step, once.
    constexpr float slack = 1e-4f;
    // Both bounds carry the same slack: a step ending at 0.99995 takes an event at 1, and the next
    // one, starting there, needs more than 1.00005 and skips it.
    for (const AnimationEvent& e : events)
        if ((includeFrom ? e.time >= from - slack : e.time > from + slack) && e.time <= to + slack)
            out.push_back(&e.name);
}

} // namespace Engine
