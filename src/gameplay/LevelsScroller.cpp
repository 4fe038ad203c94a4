/*
 * Tells a throw from a scroll by the stack's vertical-scrolling flag. A drag that starts on a
 * throw zone clears the flag, and OnDrag may set it again. OnEndDrag throws only if the flag is
 * still clear, using the lane and start point stored at the beginning of the drag.
 */
#include "gameplay/LevelsScroller.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/input/PointerEvent.h"
#include "gameplay/LaneStack.h"
#include "gameplay/Level.h"
#include "gameplay/TutorialController.h"

namespace ProjectApp {

void LevelsScroller::OnBeginDrag(Engine::PointerEvent& e) {
    Engine::SceneObject* zone = e.FirstHitWithTag(ThrowZoneTag);
    if (!zone || !myScroll) return;
    myScroll->SetVerticalScrolling(false);
    startTapPosition = e.position;
    startTapTime = Engine::Time::Get().time;
    selectedLevel = zone->GetComponentInParent<Level>(true);
}

void LevelsScroller::OnDrag(Engine::PointerEvent& e) {
    if (!myScroll) return;
    if (!myScroll->VerticalScrolling() && std::abs(e.delta.y) > std::abs(e.delta.x) &&
        std::abs(e.position.y - startTapPosition.y) > VerticalSlack)
        myScroll->SetVerticalScrolling(true);
    // The scrolling hint goes with the first drag that scrolls, not with a throwing swipe.
    if (myScroll->VerticalScrolling())
        if (TutorialController* tutorial = TutorialController::Instance())
            tutorial->HideTutorial(Storage::TutorialType::Hand, TutorialController::ScrollHint);
}

void LevelsScroller::OnEndDrag(Engine::PointerEvent& e) {
    if (!myScroll || myScroll->VerticalScrolling()) return;
    myScroll->SetVerticalScrolling(true);
    endTapPosition = e.position;
    diffTapTime = Engine::Time::Get().time - startTapTime;
    // Guards the division below. Scrolling is already back on here, so returning early does not
    // leave the stack locked.
    if (diffTapTime <= 0) return;
    const float dx = endTapPosition.x - startTapPosition.x, dy = endTapPosition.y - startTapPosition.y;
    // A 500-pixel swipe in 0.02 s is 25000 pixels per second, which gives 2.0; from 37500 upwards
    // the force stays at 3.0.
    const float force =
        std::clamp(std::sqrt(dx * dx + dy * dy) / diffTapTime * ForcePerSpeed, 0.0f, MaxForce);
    swipeSpeed = force;
    if (selectedLevel) selectedLevel->ThrowBall(force);
}

} // namespace ProjectApp
