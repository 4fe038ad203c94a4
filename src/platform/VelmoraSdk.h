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
//
// A developer script may decide how the next ads end instead of the draws (`ScriptEndings`), and
// developer tools may watch every callback as it goes out (`AddCallbackObserver`).
#include "platform/AdSettings.h"

#include "engine/Handle.h"
#include "engine/HookList.h"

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

// How the ads to come end. Drawn: as the settings' fill and failure rates draw it. Complete:
// every load finds an ad and every ad plays to its end. CloseEarly: every load finds an ad and the
// person closes it on the frame after it started. NoFill: no load finds an ad, and the ones loaded
// are let go.
enum class AdEnding { Drawn, Complete, CloseEarly, NoFill };

// One callback of the SDK as it went out: "rewarded video completed" at "wheel", and what it
// carried besides (an error's code and message, an initialisation's result).
struct CallbackNote {
    std::string callback;
    std::string placement;
    std::string detail;
};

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
    void ScriptEndings(AdEnding ending);
    // Observers hear every callback after the listener had it (Reset forgets them).
    Engine::HookId AddCallbackObserver(std::function<void(const CallbackNote&)> observer) {
        return observers_.Add(std::move(observer));
    }
    void RemoveCallbackObserver(Engine::HookId id) { observers_.Remove(id); }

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
    bool Fills();
    void Note(const std::string& callback, const std::string& placement, const std::string& detail = {});
    static double Now();
    AdOverlay& OpenOverlay(bool video, const std::string& placement);

    AdSettings settings_;
    std::function<double()> draw_;
    AdEnding ending_ = AdEnding::Drawn;
    Engine::HookList<const CallbackNote&> observers_;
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
