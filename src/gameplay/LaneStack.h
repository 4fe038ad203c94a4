#pragma once
// What the map needs of the scrolling lane stack: a world parent for the lanes, a UI parent for
// their controls, the content height, and the vertical scrolling switch used by the swipe
// handler. The scroll view of the game scene implements it.
#include "engine/Vector.h"

namespace Engine {
class Transform;
class UIRect;
} // namespace Engine

namespace ProjectApp {

class LaneStack {
public:
    virtual ~LaneStack() = default;
    // Lanes live here, lane n at local height n × LaneHeight (world units).
    virtual Engine::Transform& WorldContent() = 0;
    // Lane controls live here, positioned like their lanes (design pixels from the content's
    // bottom).
    virtual Engine::UIRect& UIContent() = 0;
    virtual void SetContentHeight(float pixels) = 0;
    virtual float ContentHeight() const = 0;
    virtual void SetVerticalScrolling(bool on) = 0;
    virtual bool VerticalScrolling() const = 0;
    // Screen height (design pixels) of the content's world bottom: the UI parent's origin.
    virtual float WorldToContentPixels(float worldY) const = 0;
};

} // namespace ProjectApp
