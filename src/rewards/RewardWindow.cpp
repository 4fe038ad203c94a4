/*
 * Shows and hides a window through its stack, with the banner on request; without a stack IsOpen
 * is false and only the banner reacts.
 */
#include "rewards/RewardWindow.h"

#include "engine/SceneObject.h"
#include "rewards/RewardAds.h"

namespace ProjectApp {

bool RewardWindow::IsOpen() const {
    return stack && stack->IsOpen(GameObject());
}

void RewardWindow::OpenWindow(bool withBanner) {
    if (stack) stack->Open(GameObject());
    if (withBanner) RewardAds::Banner(true);
}

void RewardWindow::HideWindow(bool withBanner) {
    if (stack) stack->Hide(GameObject());
    if (withBanner) RewardAds::Banner(false);
}

} // namespace ProjectApp
