/*
 * Copies the shared watch state into the button's interactable flag, once at Start and then on
 * each Loaded or Opened call until OnDestroy.
 */
#include "ui/ads/xAdsButton.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"

namespace ProjectApp {

void xAdsButton::Start() {
    if (!myButton) myButton = GetComponent<Engine::Button>();
    xAdsWatchedStatus& status = xAds::RewardedVideoStatus;
    if (myButton) myButton->interactable = status.CanWatch;
    const Engine::Handle<Engine::Component> self = GetHandle();
    // Invoke walks a copy of the list, so a callback removed during that walk can still be called;
    // the handle is tested before any member is touched.
    const auto set = [self, this](bool on) {
        if (self.alive() && myButton) myButton->interactable = on;
    };
    loaded = status.Loaded.Add([set] { set(true); });
    opened = status.Opened.Add([set] { set(false); });
}

// Tokens count from 1, so if Start never ran, the initial 0 matches no entry.
void xAdsButton::OnDestroy() {
    xAds::RewardedVideoStatus.Loaded.Remove(loaded);
    xAds::RewardedVideoStatus.Opened.Remove(opened);
}

} // namespace ProjectApp
