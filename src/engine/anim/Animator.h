#pragma once

#include "engine/Component.h"
#include "engine/anim/AnimationPlayback.h"
#include "engine/anim/ClipApplier.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Engine {

class SpriteRenderer;

// Plays named states of keyframed clips on its object and children, delivering the clips'
// timed events to OnAnimationEvent of the components on its object.
class Animator : public Component {
public:
    // Plays on unscaled time, so it keeps moving while the game's time scale is 0.
    bool unscaledTime = false;

    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f) {
        return playback.AddState(std::move(name), std::move(clip), speed);
    }
    void AddTransition(const std::string& from, std::string trigger, std::string to);
    void SetDefaultState(const std::string& name) { playback.SetDefaultState(name); }

    void Play(const std::string& state, float normalizedTime = 0.0f) { playback.Play(state, normalizedTime); }
    void SetTrigger(const std::string& trigger) { playback.SetTrigger(trigger); }
    void ResetTrigger(const std::string& trigger) { playback.ResetTrigger(trigger); }
    float Speed() const { return playback.speed; }
    void SetSpeed(float s) { playback.speed = s; }
    bool IsInState(const std::string& name) const { return playback.IsInState(name); }
    std::string CurrentState() const { return playback.Current() ? playback.Current()->name : std::string(); }
    float NormalizedTime() const { return playback.NormalizedTime(); }

    void Update() override;

private:
    AnimationPlayback playback;
    ClipApplier applier;
    // Buffers kept from frame to frame: an animator runs every frame.
    std::vector<const std::string*> events;
    std::vector<Component*> listeners;
};

// Stands in for skeletal animation: named animations over a small rig of part objects, with a
// time scale, play-once, and show/hide of the whole figure.
class PoseAnimator : public Component {
public:
    float timeScale = 1.0f;
    // Depth between consecutive parts (children in order), so later parts sit in front.
    float zSpacing = 0.0f;

    void AddAnimation(std::shared_ptr<const AnimationClip> clip);
    void Play(const std::string& name, bool loop = true);
    void PlayOnce(const std::string& name) { Play(name, false); }
    const std::string& CurrentAnimation() const { return current; }
    bool IsComplete() const;
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Visible() const { return visible; }

    void Update() override;

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>> animations;
    std::string current;
    bool loop = true;
    bool visible = true;
    float time = 0;
    bool fresh = false;
    ClipApplier applier;
    std::vector<const std::string*> events;
    std::vector<Component*> listeners;
    std::vector<SpriteRenderer*> renderers;
    void SetVisible(bool v);
};

// Shows `shown` and hides the other pose sets of one character (null entries are skipped).
void ShowOnly(const PoseAnimator* shown, std::initializer_list<PoseAnimator*> poses);

} // namespace Engine
