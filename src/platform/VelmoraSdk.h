#pragma once
// The ad-mediation SDK on the desktop: rewarded videos and interstitials played as full-screen
// overlays a person can watch (AdOverlay), a banner strip, and a custom-event log written to the
// analytics file. Loads take `reloadSeconds` of real time and find an ad with the fill rate; a
// shown ad is replaced the same way once it closed. Everything runs on the main thread, and the
// listeners are called from the frames of the current runtime.
//
// Rewarded video, in order: started, then either completed + closed (watched to the end) or
// closed alone (the close button), or playback error + closed (a failure). Interstitial: shown,
// then dismissed (its close button or its end). Clicks on an ad's button report clicked.
#include "platform/AdSettings.h"

#include "engine/Handle.h"

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>

namespace Engine {
class SceneObject;
}

namespace Platform {

class AdOverlay;

struct RewardedVideoListener {
    std::function<void(const std::string&placement)> started, clicked, closed, completed;
    std::function<void(const std::string& placement, int code, const std::string& message)> playbackError;
};

struct InterstitialListener {
    std::function<void(const std::string&placement)> shown, clicked, dismissed;
};

enum class BannerPosition { BottomCenter, TopCenter };

class VelmoraSdk {
public:
    static constexpr const char* LogTag = "[VelmoraSDK]";
    static constexpr int PlaybackErrorCode = 1;

    using Result = std::function<void(const std::string&)>;

    // The one SDK of the process.
    static VelmoraSdk& Instance();
    // Forgets the ads, listeners and settings (tests, a restart): the next start is a first one.
    static void Reset();

    // Settings take effect for the next load; the draw decides fill and playback failures.
    void Configure(const AdSettings& settings) { settings_ = settings; }
    const AdSettings& Settings() const { return settings_; }
    void SetRandom(std::function<double()> draw) { draw_ = std::move(draw); }

    // Starts loading both kinds of ad; with `initFails` the failure callback runs and no ad ever
    // loads. Answers at once.
    void Initialize(const Result& onSuccess, const Result& onFailure);
    bool Initialized() const { return initialized_; }
    void Login(const Result& onSuccess, const Result& onFailure);
    void SetRewardedVideoListener(RewardedVideoListener listener) { videoListener_ = std::move(listener); }
    void SetInterstitialListener(InterstitialListener listener) {
        interstitialListener_ = std::move(listener);
    }

    // Whether an ad is loaded (the placement is the game's name for where it shows).
    bool HasRewardedVideo(const std::string& placement);
    bool HasInterstitial(const std::string& placement);
    // Plays the loaded ad; without one a video reports a playback error and an interstitial
    // does nothing. One full-screen ad at a time.
    void ShowRewardedVideo(const std::string& placement);
    void ShowInterstitial(const std::string& placement);
    void ShowBanner(BannerPosition position);
    void DismissBanner();
    bool BannerShown() const;

    // Writes a custom event to the analytics file of the running game's data folder.
    void LogCustomEvent(const std::string& name, const std::map<std::string, std::string>& params);

    // The overlay on screen, if any (what a person sees; tests press its buttons).
    AdOverlay* Showing() const;

    // Called by the overlay as it plays.
    void OverlayStarted(AdOverlay& overlay);
    void OverlayClicked(AdOverlay& overlay);
    void OverlayEnded(AdOverlay& overlay, bool completed);

private:
    struct Slot {
        bool ready = false;
        std::optional<double> loadDoneAt; // real time; none while nothing is loading
    };

    bool Ready(Slot& slot);
    void Reload(Slot& slot);
    double Draw();
    static double Now();
    AdOverlay& OpenOverlay(bool video, const std::string& placement);

    AdSettings settings_;
    std::function<double()> draw_;
    std::mt19937_64 engine_{std::random_device{}()};
    bool initialized_ = false;
    Slot video_, interstitial_;
    RewardedVideoListener videoListener_;
    InterstitialListener interstitialListener_;
    Engine::Handle<AdOverlay> overlay_;
    Engine::Handle<Engine::SceneObject> banner_;
    int creative_ = 0; // the spots take turns
};

} // namespace Platform
