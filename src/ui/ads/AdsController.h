#pragma once
// The one way the game shows ads: rewarded videos, interstitials and the banner of the ad SDK,
// all at the placement "wheel". While an ad is on screen the game's time and music stop and
// AdClosed is false (the HUD ignores pauses the ad causes); it turns true 0.5 s of game time
// after the ad closed. Every impression and click is reported to the server and the channel.
//
//   AdsController::Instance()->ShowRewardedVideo([] { /* pay the reward */ });
//   AdsController::Instance()->ShowInterstitial([] { /* go on */ });
//
// A video's reward runs only when the video was watched to the end, 0.5 s after it closed; an
// interstitial's callback runs 0.5 s after it closed, or at once when none can be shown.
#include "engine/Component.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {
class MusicPlayer;
class Scene;
} // namespace Engine

namespace ProjectApp {

class AdsController : public Engine::Component {
public:
    static constexpr const char* TypeName = "AdsController";
    static constexpr const char* Placement = "wheel";
    static constexpr const char* ad_type_interstitial = "interstitial";
    static constexpr const char* ad_type_video = "video";
    static constexpr const char* ad_event_request = "request";
    static constexpr const char* ad_event_impression = "impression";
    static constexpr const char* ad_event_click = "click";
    static constexpr float CloseDelay = 0.5f; // seconds of game time

    using Callback = std::function<void()>;

    // The controller, kept across scene loads; nullptr before the first one exists.
    static AdsController* Instance();
    // Makes the scene's "AdsController" object with the controller and Velmora (the scene
    // builder calls it once per scene; a second controller goes by itself).
    static AdsController& Create(Engine::Scene& scene);
    static inline bool AdClosed = true;
    static inline Callback onVideoWatched;
    static inline Callback onInterstitialWatched;
    // The scene's music player (the media layer's), looked up when used: the media layer may go
    // before the controller at shutdown.
    static Engine::MusicPlayer* bgmSource();

    bool videoWatched = false;

    void ShowRewardedVideo(Callback callback);
    void ShowInterstitial(Callback callback);
    void ShowBanner();
    void HideBanner();
    bool RewardedVideoLoaded() const;
    bool InterstitialLoaded() const;

    static void SendAdEvent(const std::string& adType, const std::string& adEvent,
                            const std::string& gameEntry);
    static void PauseGameAndMusic();
    static void RestartGameAndMusic();
    // Back to the first-start state: no controller, AdClosed true, no pending callbacks (tests).
    static void Reset();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void OnInterstitialShown(const std::string& entry);
    void OnInterstitialClicked(const std::string& entry);
    void OnInterstitialDismissed(const std::string& entry);
    void OnRewardedVideoStarted(const std::string& entry);
    void OnRewardedVideoPlaybackError(const std::string& entry, int code, const std::string& message);
    void OnRewardedVideoClicked(const std::string& entry);
    void OnRewardedVideoCompleted(const std::string& entry);
    void OnRewardedVideoClosed(const std::string& entry);
    Engine::Routine CloseStep(Callback callback);
    void Requested();

    // Counts show requests: a close step gives AdClosed back only when no ad was asked for
    // during its wait (that ad's own close step will).
    static inline std::uint64_t requests = 0;

    bool isInstance = false;
};

} // namespace ProjectApp
