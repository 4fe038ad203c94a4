#pragma once

#include "engine/render/Sprite.h"

#include <string>
#include <vector>

namespace Engine {

enum class AnimProperty { PositionX, PositionY, ScaleX, ScaleY, Rotation, Alpha, Sprite, Active };

struct Keyframe {
    float time = 0;
    float value = 0; // for Sprite: index into the curve's sprites; for Active: 0 or 1
};

// One property of one object (path relative to the animated object, "" for itself) over time.
// Numbers interpolate linearly between keys; sprites and the active flag step.
struct AnimationCurve {
    std::string path;
    AnimProperty property = AnimProperty::PositionX;
    std::vector<Keyframe> keys;
    std::vector<SpritePtr> sprites;

    float Sample(float time) const;
    bool Steps() const { return property == AnimProperty::Sprite || property == AnimProperty::Active; }
};

struct AnimationEvent {
    float time = 0;
    std::string name;
};

class AnimationClip {
public:
    AnimationClip(std::string name, float length, bool loop = false);

    const std::string& Name() const { return name; }
    float Length() const { return length; }
    bool Loop() const { return loop; }

    AnimationClip& Curve(std::string path, AnimProperty property, std::vector<Keyframe> keys);
    AnimationClip& SpriteSwap(std::string path, std::vector<Keyframe> keys, std::vector<SpritePtr> sprites);
    AnimationClip& Event(float time, std::string eventName);

    const std::vector<AnimationCurve>& Curves() const { return curves; }
    const std::vector<AnimationEvent>& Events() const { return events; }
    // Names of the events with from < time <= to (from inclusive when includeFrom), in time order.
    // They point at the clip's own names: valid while the clip lives and gains no events.
    void EventsBetween(float from, float to, bool includeFrom, std::vector<const std::string*>& out) const;

private:
    std::string name;
    float length;
    bool loop;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;
};

} // namespace Engine
