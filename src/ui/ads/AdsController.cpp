/*
 * Shows the ad SDK's videos and interstitials and turns its listener calls into paused play,
 * reports and callbacks that run once. A show request marks an ad as open and parks the caller's
 * callback in a static. The SDK's later calls reach the living controller through Forward, and the
 * closing one moves the parked callback into a CloseStep routine. Awake must have made a
 * controller the current one before Start hooks up the listeners; a surplus copy does nothing in
 * its other engine calls. Readiness travels the other way: FixedUpdate polls the SDK and wakes the
 * video buttons through xAds.
 */
#include "ui/ads/AdsController.h"

#include "channel/ChannelMgr.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/media/Media.h"
#include "framework/log/LogUtil.h"
#include "net/protocol/ReportProto.h"
#include "platform/DesignAnalytics.h"
#include "platform/VelmoraSdk.h"
#include "services/PreferencesMgr.h"
#include "ui/CardLayer.h"
#include "ui/ads/Velmora.h"
#include "ui/ads/xAds.h"

namespace ProjectApp {

using Quillon::LogUtil;

namespace {

Engine::Handle<AdsController>& Current() {
    static Engine::Handle<AdsController> current;
    return current;
}

// Listener calls reach the controller only while it lives.
template <auto Method, class... Args> void Forward(const Args&... args) {
    // The handlers are private, so their addresses are taken inside Start, where access is
    // allowed; this only calls through the pointer it was given.
    if (AdsController* controller = AdsController::Instance()) (controller->*Method)(args...);
}

} // namespace

AdsController* AdsController::Instance() {
    return Current().get();
}

// Both components share one object, so Awake's choice to keep or destroy that object covers
// Velmora too. With an earlier controller alive, the reference returned is to the copy that Awake
// discards, so use Instance() to reach the working one.
AdsController& AdsController::Create(Engine::Scene& scene) {
    Engine::SceneObject& object = scene.CreateObject(TypeName);
    object.AddComponent<Velmora>();
    return object.AddComponent<AdsController>();
}

Engine::MusicPlayer* AdsController::bgmSource() {
    Engine::Media* media = Engine::Media::TryCurrent();
    return media ? &media->Music() : nullptr;
}

// The request count is left as it is, since CloseStep only compares it with its own earlier
// reading.
void AdsController::Reset() {
    Current() = {};
    AdClosed = true;
    onVideoWatched = nullptr;
    onInterstitialWatched = nullptr;
}

void AdsController::Awake() {
    // Tested before anything else, so a copy neither initializes the SDK again nor takes over the
    // handle. Its isInstance stays false, which also keeps its OnDestroy from setting AdClosed
    // while the first controller has an ad open.
    if (Instance()) {
        // The first controller stays for the whole run; a later scene's copy goes.
        Engine::Destroy(GameObject());
        return;
    }
    Platform::VelmoraSdk::Instance().Initialize(
        [](const std::string& result) { LogUtil::Log("VelmoraSDKSuccess:" + result); },
        [](const std::string& error) { LogUtil::Log("VelmoraSDKError:" + error); });
    Current() = *this;
    isInstance = true;
    GetScene().KeepAcrossLoads(GameObject());
    Platform::DesignAnalytics::Initialize();
    AdClosed = true;
}

// The listeners capture nothing and look the controller up at each call, so they hold no pointer
// that could dangle after it is destroyed.
void AdsController::Start() {
    if (!isInstance) return;
    Platform::VelmoraSdk& sdk = Platform::VelmoraSdk::Instance();
    sdk.Login([](const std::string&) {}, [](const std::string&) {});
    Platform::RewardedVideoListener video;
    video.started = [](const std::string& e) { Forward<&AdsController::OnRewardedVideoStarted>(e); };
    video.playbackError = [](const std::string& e, int code, const std::string& message) {
        Forward<&AdsController::OnRewardedVideoPlaybackError>(e, code, message);
    };
    video.clicked = [](const std::string& e) { Forward<&AdsController::OnRewardedVideoClicked>(e); };
    video.completed = [](const std::string& e) { Forward<&AdsController::OnRewardedVideoCompleted>(e); };
    video.closed = [](const std::string& e) { Forward<&AdsController::OnRewardedVideoClosed>(e); };
    sdk.SetRewardedVideoListener(std::move(video));
    Platform::InterstitialListener interstitial;
    interstitial.shown = [](const std::string& e) { Forward<&AdsController::OnInterstitialShown>(e); };
    interstitial.clicked = [](const std::string& e) { Forward<&AdsController::OnInterstitialClicked>(e); };
    interstitial.dismissed = [](const std::string& e) {
        Forward<&AdsController::OnInterstitialDismissed>(e);
    };
    sdk.SetInterstitialListener(std::move(interstitial));
}

void AdsController::OnDestroy() {
    if (!isInstance) return;
    // After Reset another controller may already be the current one, and an older one going away
    // must not clear it.
    if (Current().get() == this) Current() = {};
    // Gone with an ad on screen (the run ends): nothing is waiting to reopen the game any more.
    AdClosed = true;
}

void AdsController::FixedUpdate() {
    if (!isInstance) return;
    xAdsWatchedStatus& status = xAds::RewardedVideoStatus;
    // Loaded fires once for each change from false to true, not on every step. CanWatch is set
    // first, so the callbacks already read true.
    if (!status.CanWatch && RewardedVideoLoaded()) {
        status.CanWatch = true;
        status.Loaded.Invoke();
    }
}

bool AdsController::RewardedVideoLoaded() const {
    return Platform::VelmoraSdk::Instance().HasRewardedVideo(Placement);
}

bool AdsController::InterstitialLoaded() const {
    return Platform::VelmoraSdk::Instance().HasInterstitial(Placement);
}

void AdsController::ShowRewardedVideo(Callback callback) {
    // With no video ready the callback is dropped without being called, unlike in
    // ShowInterstitial, because it stands for a reward.
    if (!RewardedVideoLoaded()) return;
    Requested();
    onVideoWatched = std::move(callback);
    Platform::DesignAnalytics::AddDesignEvent("ShowAd:REWARDED_VIDEO");
    Platform::VelmoraSdk::Instance().ShowRewardedVideo(Placement);
}

void AdsController::ShowInterstitial(Callback callback) {
    const bool reachable = Engine::Runtime::Current().GetApplication().InternetReachability() !=
                           Engine::NetworkReachability::NotReachable;
    if (reachable && InterstitialLoaded()) {
        Requested();
        onInterstitialWatched = std::move(callback);
        Platform::DesignAnalytics::AddDesignEvent("ShowAd:INTERSTITIAL");
        Platform::VelmoraSdk::Instance().ShowInterstitial(Placement);
        return;
    }
    // Runs inside the caller's own call, before ShowInterstitial returns; an empty callback is
    // allowed.
    if (callback) callback();
}

// A banner leaves AdClosed, the request count and the game's time alone.
void AdsController::ShowBanner() {
    Platform::VelmoraSdk::Instance().ShowBanner(Platform::BannerPosition::BottomCenter);
    LogUtil::Log("ShowBanner");
}

void AdsController::HideBanner() {
    Platform::VelmoraSdk::Instance().DismissBanner();
    LogUtil::Log("HideBanner");
}

void AdsController::PauseGameAndMusic() {
    LogUtil::Log("PauseGameAndMusic");
    if (Engine::MusicPlayer* music = bgmSource()) music->Pause();
    Engine::Time::Get().timeScale = 0;
}

void AdsController::RestartGameAndMusic() {
    LogUtil::Log("Restart Game and Music");
    // Time goes back to 1 whatever the scale was before the ad.
    Engine::Time::Get().timeScale = 1;
    if (Engine::MusicPlayer* music = bgmSource()) music->Play();
}

void AdsController::Requested() {
    AdClosed = false;
    ++requests;
}

// Taken by value so the callback lives in the routine across the wait. If requests is 3 here and
// another ad makes it 4 within the half second, AdClosed stays false, yet this callback still
// runs.
Engine::Routine AdsController::CloseStep(Callback callback) {
    const std::uint64_t at = requests;
    co_await Engine::WaitSeconds(CloseDelay);
    if (requests == at) AdClosed = true;
    if (callback) callback();
}

void AdsController::OnInterstitialShown(const std::string& entry) {
    LogUtil::Log("onInterstitialShown " + entry);
    PauseGameAndMusic();
    SendAdEvent(ad_type_interstitial, ad_event_impression, entry);
}

void AdsController::OnInterstitialClicked(const std::string& entry) {
    LogUtil::Log("onInterstitialClicked " + entry);
    SendAdEvent(ad_type_interstitial, ad_event_click, entry);
}

void AdsController::OnInterstitialDismissed(const std::string& entry) {
    LogUtil::Log("onInterstitialDismissed " + entry);
    // Must come before CloseStep's wait, which counts game time and would not advance at scale 0.
    RestartGameAndMusic();
    // Handed over once: a second dismissal finds nothing to call.
    StartRoutine(CloseStep(std::exchange(onInterstitialWatched, nullptr)));
}

void AdsController::OnRewardedVideoStarted(const std::string& entry) {
    // Opened callbacks run while CanWatch is still true, so they can't read the new state from it.
    // Clearing it afterwards lets FixedUpdate announce the next ready video.
    xAds::RewardedVideoStatus.Opened.Invoke();
    xAds::RewardedVideoStatus.CanWatch = false;
    LogUtil::Log("onRewardedVideoStarted " + entry);
    PauseGameAndMusic();
    SendAdEvent(ad_type_video, ad_event_impression, entry);
}

void AdsController::OnRewardedVideoPlaybackError(const std::string& entry, int code,
                                                 const std::string& message) {
    LogUtil::LogFormat("onRewardedVideoPlaybackError {0}, {1}, {2}", entry, code, message);
}

void AdsController::OnRewardedVideoClicked(const std::string& entry) {
    LogUtil::Log("onRewardedVideoClicked " + entry);
    SendAdEvent(ad_type_video, ad_event_click, entry);
}

void AdsController::OnRewardedVideoCompleted(const std::string& entry) {
    LogUtil::Log("onRewardedVideoCompleted " + entry);
    // Only noted here; the closing call decides whether the callback is kept.
    videoWatched = true;
}

void AdsController::OnRewardedVideoClosed(const std::string& entry) {
    LogUtil::Log("onRewardedVideoClosed " + entry);
    RestartGameAndMusic();
    // An unfinished video loses its callback, but CloseStep still runs with an empty one to set
    // AdClosed. The flag is then cleared so it can't count for the next video.
    if (!videoWatched) onVideoWatched = nullptr;
    videoWatched = false;
    // Counts every closed video, watched to the end or not, once the card layer has started.
    if (CardLayer::Started()) {
        PreferencesMgr& prefs = PreferencesMgr::Instance();
        prefs.VideoTimes(prefs.VideoTimes() + 1);
    }
    // Handed over once, so a reward is paid at most once per watched video.
    StartRoutine(CloseStep(std::exchange(onVideoWatched, nullptr)));
}

void AdsController::SendAdEvent(const std::string& adType, const std::string& adEvent,
                                const std::string& gameEntry) {
    Protocol::C2S_ad_event msg;
    // Filled by position with strings only, so swapped fields would still compile. The entry goes
    // in twice, and a video click reaches the channel as "video_sdk_click".
    msg.data = Protocol::C2S_ad_event_data{"velmora", adType, gameEntry, gameEntry, adEvent};
    msg.Send();
    ChannelMgr::Instance().SendStatisticEventWithParam(adType + "_sdk_" + adEvent, "velmora");
}

} // namespace ProjectApp
