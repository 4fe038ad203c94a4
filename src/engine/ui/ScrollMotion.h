#pragma once

namespace Engine {

// The motion of one scroll axis shared by the UI and world scroll views: the offset follows the
// finger while dragged, glides on after release and slows down, and stops at either end.
class ScrollMotion {
public:
    bool inertia = true;
    float decelerationRate = 0.135f; // fraction of speed left after one second

    float Velocity() const { return velocity; } // pixels per second, positive towards the end
    bool Dragging() const { return dragging; }
    void Stop() { velocity = 0; }

    void BeginDrag() {
        dragging = true;
        velocity = 0;
    }
    // The offset after a drag of `delta` pixels that took `dt` seconds.
    float Drag(float offset, float delta, float dt);
    // `keepSpeed` false (scrolling switched off) ends without a glide.
    void EndDrag(bool keepSpeed) {
        dragging = false;
        if (!keepSpeed || !inertia) velocity = 0;
    }
    // The offset after `dt` seconds of glide (unchanged while dragged or at rest).
    float Glide(float offset, float dt) const;
    // After the glide was applied (and clamped): stops at an end or when crawling.
    void Settle(float before, float after, float dt);

private:
    bool dragging = false;
    float velocity = 0;
};

} // namespace Engine
