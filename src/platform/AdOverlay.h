#pragma once
// A full-screen ad as a person sees it: a short animated spot for a made-up game with its
// call-to-action, a countdown, a progress bar and a close button. A rewarded video runs its
// countdown to the end ("Reward in 3 s") unless closed first; an interstitial can be closed at
// once and ends by itself after its time. Time is real time: the game's clock is stopped while
// an ad plays. The overlay reports to the SDK as it plays and when it ends.
#include "engine/Component.h"

#include <string>

namespace Engine {
class Image;
class Label;
class Transform;
} // namespace Engine

namespace Platform {

class VelmoraSdk;

class AdOverlay : public Engine::Component {
public:
    enum class Kind { RewardedVideo, Interstitial };

    // Builds the screen; a failing video reports its error on its first frame instead of playing.
    static AdOverlay& Open(VelmoraSdk& sdk, Kind kind, const std::string& placement, float seconds,
                           bool fails, int creative);

    Kind GetKind() const { return kind; }
    const std::string& Placement() const { return placement; }
    bool Fails() const { return fails; }
    float Remaining() const;
    bool Started() const { return started; }

    // The close button: a video closed before its end gives no reward.
    void Close();
    // The call-to-action button.
    void Click();
    // A person who skips: the close button is pressed on the first frame after the start.
    void CloseAfterStart() { closeAfterStart = true; }

    void Update() override;
    // Taken away before its end (a restart clears the scene): it counts as closed.
    void OnDestroy() override;

private:
    void Build(int creative);
    void Refresh();
    void End(bool completed);

    VelmoraSdk* sdk = nullptr;
    Kind kind = Kind::RewardedVideo;
    std::string placement;
    float seconds = 0, elapsed = 0;
    bool fails = false, started = false, ended = false, closeAfterStart = false;
    Engine::Label* countdown = nullptr;
    Engine::Label* hint = nullptr;
    Engine::Image* progress = nullptr;
    Engine::Transform* hero = nullptr;
    Engine::Transform* sparkle = nullptr;
};

} // namespace Platform
