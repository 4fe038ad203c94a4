/*
 * Drives two kinds of button: one that repeats its click actions while held down, and one that
 * shows whether another money boost can be had for a video. For the first, Start moves the click
 * listeners into myEvents, and a press starts Repeat, which calls them until the release or until
 * the button stops being usable. The second is refreshed in every FixedUpdate from the ad status
 * and the HUD's boost count.
 */
#include "ui/UpgradeButton.h"

#include <algorithm>

#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "framework/launch/PlatformUtil.h"
#include "gameplay/MapController.h"
#include "ui/Interface.h"
#include "ui/ads/xAds.h"

namespace ProjectApp {

void UpgradeButton::Start() {
    myAnimator = GetComponent<Engine::Animator>();
    myButton = GetComponent<Engine::Button>();
    if (UpgradeLineButton && myButton) {
        // Only the repeat routine upgrades: a plain click does nothing.
        for (auto& listener : myButton->onClick.Listeners())
            myEvents.push_back(listener);
        myButton->onClick.RemoveAllListeners();
    }
    if (BonusMultButton && GetTransform().ChildCount() > 0)
        bonusAnimator = GetTransform().GetChild(0).Object().GetComponent<Engine::Animator>();
}

void UpgradeButton::FixedUpdate() {
    if (!BonusMultButton || !myButton) return;
    const Interface* hud = Interface::Instance();
    // A missing HUD, or one whose boost count isn't created yet, leaves the button off.
    const bool usable = (xAds::RewardedVideoStatus.CanWatch || Quillon::PlatformUtil::IsEditor()) && hud &&
                        hud->countBoosts && hud->countBoosts->Value() < Interface::BoostsPerPeriod;
    myButton->interactable = usable;
    const char* state = usable ? "On" : "Off";
    if (myAnimator) {
        if (usable) {
            myAnimator->SetTrigger("Puls");
        } else {
            myAnimator->ResetTrigger("Puls");
            if (!myAnimator->IsInState("Brain")) myAnimator->Play("Brain");
        }
    }
    // Played once per change: playing it every step would hold it at its first frame.
    if (bonusAnimator && !bonusAnimator->IsInState(state)) bonusAnimator->Play(state);
}

bool UpgradeButton::Usable() const {
    return myButton && myButton->interactable && Engine::GroupFader::InteractableAt(GameObject());
}

void UpgradeButton::OnPointerDown(Engine::PointerEvent&) {
    if (!UpgradeLineButton || !Usable()) return;
    // A second Repeat beside the first would run the upgrades twice per round.
    if (GetScene().Routines().IsRunning(repeat)) return;
    autoLogicStarted = true;
    repeat = StartRoutine(Repeat());
}

void UpgradeButton::OnPointerUp(Engine::PointerEvent&) {
    autoLogicStarted = false;
}

Engine::Routine UpgradeButton::Repeat() {
    float delay = FirstDelay;
    while (true) {
        // Checked after each wait and before the callbacks, so a release during the wait brings no
        // further upgrade.
        if (!Usable() || !autoLogicStarted) {
            autoLogicStarted = false;
            co_return;
        }
        MapController* map = MapController::Instance();
        if (map && map->UpgradeEffectTemplate) {
            Engine::SceneObject& effect = map->UpgradeEffectTemplate(GetScene(), &GetTransform());
            Engine::Destroy(effect, EffectLifetime);
        }
        for (auto& callback : myEvents)
            if (callback) callback();
        co_await Engine::WaitSeconds(delay);
        // Each round waits less, down to a floor: a first delay of 0.5, a step of 0.1 and a floor
        // of 0.2 would give 0.5, 0.4, 0.3, 0.2, 0.2.
        delay = std::clamp(delay - Acceleration, FastestDelay, FirstDelay);
    }
}

} // namespace ProjectApp
