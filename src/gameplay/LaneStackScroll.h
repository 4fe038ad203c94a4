#pragma once
// The lane stack's scrolling: a UI scroll view whose content carries the lanes' controls (their
// buttons and labels are screen-space UI), and the main camera following its offset over the world
// content that carries the lanes, so bodies are never moved by scrolling. The engine's
// WorldScrollView scrolls the world alone; the lanes' controls would have to become world-space UI
// before the stack could use it.
#include "engine/Component.h"
#include "gameplay/LaneStack.h"

namespace Engine {
class ScrollView;
}

namespace ProjectApp {

class LaneStackScroll : public Engine::Component, public LaneStack {
public:
    // World height of the content's bottom edge, which is lane 0's.
    static constexpr float ContentBottom = 0.0f;

    Engine::ScrollView* scroll = nullptr;
    Engine::Transform* worldContent = nullptr;
    Engine::Transform* cameraTransform = nullptr;

    Engine::Transform& WorldContent() override { return *worldContent; }
    Engine::UIRect& UIContent() override;
    void SetContentHeight(float pixels) override;
    float ContentHeight() const override;
    void SetVerticalScrolling(bool on) override;
    bool VerticalScrolling() const override;
    float WorldToContentPixels(float worldY) const override;

    // Shows the bottom of the stack (lane 0).
    void ScrollToBottom();
    // Puts the given world height in the middle of the view.
    void CenterOn(float worldY);
    void LateUpdate() override;
    void SyncCamera();
};

} // namespace ProjectApp
