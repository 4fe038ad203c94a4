/*
 * Passes two animation events on to the lane above it: LaunchBall launches the lane's current ball
 * into that lane, and ExtractSkittles calls the lane's Extract. Without a lane or a ball an event
 * does nothing.
 */
#include "gameplay/BallGeneratorHelper.h"

#include "gameplay/Ball.h"
#include "gameplay/Level.h"

namespace ProjectApp {

void BallGeneratorHelper::Start() {
    myLevel = GetComponentInParent<Level>(true);
}

void BallGeneratorHelper::OnAnimationEvent(const std::string& name) {
    if (!myLevel) myLevel = GetComponentInParent<Level>(true);
    if (name == "LaunchBall") LaunchBall();
    if (name == "ExtractSkittles") ExtractSkittles();
}

void BallGeneratorHelper::LaunchBall() {
    if (myLevel)
        if (Ball* ball = myLevel->MyBall.get()) ball->Launch(*myLevel);
}

void BallGeneratorHelper::ExtractSkittles() {
    if (myLevel) myLevel->Extract();
}

} // namespace ProjectApp
