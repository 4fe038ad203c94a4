/*
 * Simulates ad loading and playback with two slots, one for rewarded videos and one for
 * interstitials. Initialize starts both loads; no timer drives them, so a load is settled when a
 * Has or Show call asks Ready. Showing an ad empties its slot and opens an AdOverlay, which
 * reports back through OverlayStarted, OverlayClicked and OverlayEnded. The end starts the next
 * load and passes the result to the listener, then to the observers through Note. The banner has
 * no slot and shares only the creative counter with the full-screen ads.
 */
#include "platform/VelmoraSdk.h"

#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/media/Media.h"
#include "platform/AdBanner.h"
#include "platform/AdOverlay.h"
#include "platform/AnalyticsLog.h"

namespace Platform {

VelmoraSdk& VelmoraSdk::Instance() {
    static VelmoraSdk sdk;
    return sdk;
}

void VelmoraSdk::Reset() {
    VelmoraSdk& sdk = Instance();
    if (Engine::SceneObject* banner = sdk.banner_.get()) Engine::Destroy(*banner);
    sdk.settings_ = {};
    sdk.draw_ = nullptr;
    sdk.ending_ = AdEnding::Drawn;
    sdk.observers_ = {};
    sdk.initialized_ = false;
    // An empty slot has no load time, so nothing can become ready until Initialize starts both
    // loads again.
    sdk.video_ = {};
    sdk.interstitial_ = {};
    sdk.videoListener_ = {};
    sdk.interstitialListener_ = {};
    sdk.overlay_ = {};
    sdk.banner_ = {};
    sdk.creative_ = 0;
}

// Without a runtime there is no clock to read, so time stands at 0.
double VelmoraSdk::Now() {
    return Engine::Runtime::Exists() ? Engine::Time::Get().realtimeAsDouble : 0.0;
}

double VelmoraSdk::Draw() {
    if (draw_) return draw_();
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
}

void VelmoraSdk::Note(const std::string& callback, const std::string& placement, const std::string& detail) {
    observers_.Run("VelmoraSdk callback observer", CallbackNote{callback, placement, detail});
}

// The built-in draw lies from 0 up to but not including 1, so a fill rate of 0 finds no ad and a
// rate of 1 finds one each time. The scripted endings return without drawing, which leaves a
// sequence given to SetRandom untouched.
bool VelmoraSdk::Fills() {
    switch (ending_) {
    case AdEnding::Drawn:
        return Draw() < settings_.fillRate;
    case AdEnding::NoFill:
        return false;
    case AdEnding::Complete:
    case AdEnding::CloseEarly:
        return true;
    }
    return false;
}

void VelmoraSdk::ScriptEndings(AdEnding ending) {
    ending_ = ending;
    if (ending != AdEnding::NoFill) return;
    // Loaded ads are let go: the next request must find none.
    for (Slot* slot : {&video_, &interstitial_})
        if (slot->ready) Reload(*slot);
}

void VelmoraSdk::Initialize(const Result& onSuccess, const Result& onFailure) {
    if (settings_.initFails) {
        // Ready checks this flag first, so a failed start also hides ads loaded by an earlier one.
        initialized_ = false;
        const std::string error = "initialisation refused by the mediation server";
        if (onFailure) onFailure(error);
        Note("initialisation failed", {}, error);
        return;
    }
    // A repeated call reports success again but leaves the slots alone; reloading here would throw
    // away loaded ads.
    if (!initialized_) {
        initialized_ = true;
        Reload(video_);
        Reload(interstitial_);
    }
    const std::string result = "desktop mediation ready";
    if (onSuccess) onSuccess(result);
    Note("initialised", {}, result);
}

void VelmoraSdk::Login(const Result& onSuccess, const Result& onFailure) {
    if (!initialized_ || settings_.loginFails) {
        if (onFailure) onFailure("login refused");
        Note("login failed", {}, "login refused");
        return;
    }
    if (onSuccess) onSuccess("logged in");
    Note("logged in", {});
}

void VelmoraSdk::Reload(Slot& slot) {
    slot.ready = false;
    // The delay is fixed when the load starts: at time 12 with 5 seconds the ad is due at 17, even
    // if the settings change meanwhile.
    slot.loadDoneAt = Now() + settings_.reloadSeconds;
}

bool VelmoraSdk::Ready(Slot& slot) {
    if (!initialized_) return false;
    // The small tolerance keeps rounding in the sum of two doubles from delaying a load that is
    // due.
    if (!slot.ready && slot.loadDoneAt && Now() + 1e-6 >= *slot.loadDoneAt) {
        // The load is over: it found an ad, or the next try starts after the same delay.
        if (Fills()) {
            slot.ready = true;
            slot.loadDoneAt.reset();
        } else {
            // The new delay counts from this call and not from the missed due time: with 5
            // seconds, a load due at 17 but first asked about at 20 is tried again at 25.
            Reload(slot);
        }
    }
    return slot.ready;
}

// The placement does not matter here: all placements share the one video slot, so showing at one
// of them uses up the ad for the others.
bool VelmoraSdk::HasRewardedVideo(const std::string&) {
    return Ready(video_);
}

bool VelmoraSdk::HasInterstitial(const std::string&) {
    return Ready(interstitial_);
}

AdOverlay* VelmoraSdk::Showing() const {
    return overlay_.get();
}

void VelmoraSdk::ShowRewardedVideo(const std::string& placement) {
    // Ready may itself finish a load that is due, so a caller need not ask HasRewardedVideo first.
    // On this path no overlay opens, so the error is not followed by a closed callback.
    if (Showing() || !Ready(video_)) {
        Engine::EngineLog::Warning(std::string(LogTag) + "no rewarded video to show for " + placement);
        const std::string message = "no ad loaded";
        if (videoListener_.playbackError) videoListener_.playbackError(placement, PlaybackErrorCode, message);
        Note("rewarded video playback error", placement, std::to_string(PlaybackErrorCode) + ", " + message);
        return;
    }
    // The slot now has neither an ad nor a load time, so no load runs while the video plays;
    // OverlayEnded starts the next one.
    video_.ready = false;
    // Whether playback fails is settled before the overlay opens, and only for drawn endings.
    // OverlayEnded reads the outcome back through Fails.
    const bool fails = ending_ == AdEnding::Drawn && Draw() < settings_.playbackErrorRate;
    overlay_ = AdOverlay::Open(*this, AdOverlay::Kind::RewardedVideo, placement, settings_.videoSeconds,
                               fails, creative_++);
    if (ending_ == AdEnding::CloseEarly) overlay_->CloseAfterStart();
}

void VelmoraSdk::ShowInterstitial(const std::string& placement) {
    if (Showing() || !Ready(interstitial_)) {
        Engine::EngineLog::Warning(std::string(LogTag) + "no interstitial to show for " + placement);
        return;
    }
    interstitial_.ready = false;
    // Offset by one, so that a video and the interstitial after it advertise different games.
    overlay_ = AdOverlay::Open(*this, AdOverlay::Kind::Interstitial, placement, settings_.interstitialSeconds,
                               false, 1 + creative_++);
    if (ending_ == AdEnding::CloseEarly) overlay_->CloseAfterStart();
}

void VelmoraSdk::OverlayStarted(AdOverlay& overlay) {
    const std::string& placement = overlay.Placement();
    if (overlay.GetKind() == AdOverlay::Kind::RewardedVideo) {
        // Listener functions may be left unset; the note still goes out to the observers.
        if (videoListener_.started) videoListener_.started(placement);
        Note("rewarded video started", placement);
    } else {
        if (interstitialListener_.shown) interstitialListener_.shown(placement);
        Note("interstitial shown", placement);
    }
}

void VelmoraSdk::OverlayClicked(AdOverlay& overlay) {
    const std::string& placement = overlay.Placement();
    if (overlay.GetKind() == AdOverlay::Kind::RewardedVideo) {
        if (videoListener_.clicked) videoListener_.clicked(placement);
        Note("rewarded video clicked", placement);
    } else {
        if (interstitialListener_.clicked) interstitialListener_.clicked(placement);
        Note("interstitial clicked", placement);
    }
}

void VelmoraSdk::OverlayEnded(AdOverlay& overlay, bool completed) {
    // Cleared before the listeners run, so that one of them can show the next ad without Showing
    // blocking it. The comparison keeps the end of an older overlay from clearing the handle of a
    // newer one.
    if (overlay_.get() == &overlay) overlay_ = {};
    // Copies: a listener may show the next ad, which must not see this one's state.
    const std::string placement = overlay.Placement();
    if (overlay.GetKind() == AdOverlay::Kind::RewardedVideo) {
        // The next load starts before the callbacks, so its delay counts from the end of the ad
        // and not from the moment a listener returns.
        Reload(video_);
        const RewardedVideoListener listener = videoListener_;
        if (overlay.Fails()) {
            const std::string message = "the video could not be played";
            if (listener.playbackError) listener.playbackError(placement, PlaybackErrorCode, message);
            Note("rewarded video playback error", placement,
                 std::to_string(PlaybackErrorCode) + ", " + message);
        }
        // Completed goes out before closed, so a listener that settles the reward on closing
        // already knows whether the video was watched to the end.
        if (completed) {
            if (listener.completed) listener.completed(placement);
            Note("rewarded video completed", placement);
        }
        if (listener.closed) listener.closed(placement);
        Note("rewarded video closed", placement);
    } else {
        Reload(interstitial_);
        const InterstitialListener listener = interstitialListener_;
        if (listener.dismissed) listener.dismissed(placement);
        Note("interstitial dismissed", placement);
    }
}

void VelmoraSdk::ShowBanner(BannerPosition position) {
    if (!Engine::Runtime::Exists()) return;
    // Only one banner at a time: the earlier one goes even when the position is the same.
    if (Engine::SceneObject* shown = banner_.get()) Engine::Destroy(*shown);
    banner_ = AdBanner::Open(position, creative_++);
}

void VelmoraSdk::DismissBanner() {
    if (Engine::SceneObject* shown = banner_.get()) {
        Engine::Destroy(*shown);
        // Gone for the caller at once, even though the object leaves at the end of the frame.
        shown->SetActive(false);
    }
    banner_ = {};
}

bool VelmoraSdk::BannerShown() const {
    // The object can be gone while the handle remains, so it is checked for life before it is
    // used.
    return banner_.alive() && banner_->ActiveSelf();
}

void VelmoraSdk::LogCustomEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    if (!Engine::Runtime::Exists()) return;
    // The file path comes from the running application, hence the check above. The log is opened
    // anew for each event, so it follows the data folder of the current runtime.
    AnalyticsLog(Engine::Runtime::Current().GetApplication().DataPath() / AnalyticsLog::FileName)
        .Custom(name, params);
}

} // namespace Platform
