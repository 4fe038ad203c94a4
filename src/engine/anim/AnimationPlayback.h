#pragma once

#include "engine/anim/AnimationClip.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine {

// A named state: a clip, its own speed, and the ways out of it.
struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    struct Transition {
        std::string trigger; // empty: taken when a one-shot clip has played to its end
        std::string target;
    };
    std::vector<Transition> transitions;
};

// The state machine and clock of an animator, free of any scene: it says which clip to show at
// which time, and which events the last advance crossed.
class AnimationPlayback {
public:
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    AnimatorState* FindState(const std::string& name);
    void SetDefaultState(const std::string& name) { defaultState = name; }

    void Play(const std::string& state, float normalizedTime = 0.0f);
    void SetTrigger(const std::string& trigger) { triggers.insert(trigger); }
    void ResetTrigger(const std::string& trigger) { triggers.erase(trigger); }
    bool TriggerSet(const std::string& trigger) const { return triggers.count(trigger) > 0; }

    float speed = 1.0f;

    // Advances by dt (already scaled by game time) and appends crossed events to out.
    void Advance(float dt, std::vector<const std::string*>& out);

    const AnimatorState* Current() const { return current; }
    bool IsInState(const std::string& name) const { return current && current->name == name; }
    float StateTime() const { return time; } // seconds into the clip, before wrapping
    float NormalizedTime() const;
    float ClipTime() const; // seconds into the clip to sample, wrapped or held
    // Changes on every Play and transition, so callers can notice that an event switched state.
    unsigned Generation() const { return generation; }

private:
    std::map<std::string, AnimatorState> states;
    std::string defaultState;
    AnimatorState* current = nullptr;
    std::set<std::string> triggers;
    float time = 0;
    bool fresh = false; // nothing evaluated since Play: events at the start time still fire
    unsigned generation = 0;
    void Enter(AnimatorState& s, float startTime);
    bool TakeTransition(bool clipEnded);
};

} // namespace Engine
