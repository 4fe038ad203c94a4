#pragma once
// The swipe that throws: a drag that begins on a lane's throw zone holds the stack's vertical
// scrolling and, when released, throws that lane's ball with a force from the swipe's speed; a
// drag that turns vertical hands over to scrolling.
#include "engine/Component.h"
#include "engine/Vector.h"

namespace ProjectApp {

class LaneStack;
class Level;

class LevelsScroller : public Engine::Component {
public:
    static constexpr const char* ThrowZoneTag = "LevelThrowZone";
    static constexpr float ForcePerSpeed = 0.00008f; // force per pixel per second
    static constexpr float MaxForce = 3.0f;
    static constexpr float VerticalSlack = 3.0f; // pixels

    LaneStack* myScroll = nullptr;
    Engine::Vector2 startTapPosition;
    Engine::Vector2 endTapPosition;
    float startTapTime = 0.0f;
    float diffTapTime = 0.0f;
    float swipeSpeed = 0.0f;
    Level* selectedLevel = nullptr;

    void OnBeginDrag(Engine::PointerEvent& e) override;
    void OnDrag(Engine::PointerEvent& e) override;
    void OnEndDrag(Engine::PointerEvent& e) override;
};

} // namespace ProjectApp
