/*
 * Makes an upgrade button repeat while it is held. Start takes over the button's click listeners,
 * pressing starts a routine that calls them at shrinking intervals, and releasing clears a flag
 * which that routine checks before each round.
 */
#include "gameplay/UpgradeButton.h"

#include <algorithm>

#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "gameplay/MapController.h"

namespace ProjectApp {

void UpgradeButton::Start() {
    myAnimator = GetComponent<Engine::Animator>();
    myButton = GetComponent<Engine::Button>();
    // The listeners are copied before they are removed; otherwise the routine would have nothing
    // to call.
    if (UpgradeLineButton && myButton) {
        // Only the repeat routine upgrades: a plain click does nothing.
        for (auto& listener : myButton->onClick.Listeners())
            myEvents.push_back(listener);
        myButton->onClick.RemoveAllListeners();
    }
    if (BonusMultButton && GetTransform().ChildCount() > 0)
        bonusAnimator = GetTransform().GetChild(0).Object().GetComponent<Engine::Animator>();
    // The boost button's look ("Puls", "On", "Off", "Brain") follows the ads controller and the
    // boost count once those exist.
}

bool UpgradeButton::Usable() const {
    return myButton && myButton->interactable && Engine::GroupFader::InteractableAt(GameObject());
}

void UpgradeButton::OnPointerDown(Engine::PointerEvent&) {
    if (!UpgradeLineButton || !Usable()) return;
    // A second routine would double the upgrade rate, so a press is ignored while one is still
    // running.
    if (GetScene().Routines().IsRunning(repeat)) return;
    autoLogicStarted = true;
    repeat = StartRoutine(Repeat());
}

void UpgradeButton::OnPointerUp(Engine::PointerEvent&) {
    // The routine isn't stopped here; it ends at its next check, after the current wait.
    autoLogicStarted = false;
}

Engine::Routine UpgradeButton::Repeat() {
    float delay = FirstDelay;
    while (true) {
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
        // Each round shortens the wait by Acceleration, and the clamp keeps it from falling below
        // FastestDelay.
        delay = std::clamp(delay - Acceleration, FastestDelay, FirstDelay);
    }
}

} // namespace ProjectApp
