/*
 * Turns the Escape key into a tap on the top window's own close button, or into the quit question
 * when no window is open. Update polls the key and calls Press, which stops while an ad is
 * showing. TopWindow compares the active root canvases and asks TopOf for each one's front window.
 * CloseButtonOf then picks the button, and Press sends a tap at its centre through the input.
 */
#include "ui/BackButton.h"

#include <string_view>

#include "engine/Runtime.h"
#include "engine/media/Media.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIDrawing.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WindowStack.h"
#include "framework/log/LogUtil.h"
#include "platform/VelmoraSdk.h"
#include "ui/Interface.h"

namespace ProjectApp {

namespace {

// Window roots hold their open windows as children: a window stack knows its top; the HUD's
// windows (and the developer window's root, which is the window) are on top in child order.
Engine::SceneObject* TopOf(Engine::SceneObject& root) {
    if (auto* stack = root.GetComponent<Engine::WindowStack>()) return stack->Top();
    if (root.Name() == "[DebugWindow]") return &root;
    if (root.Name() != "[HudWindows]") return nullptr;
    Engine::Transform& t = root.GetTransform();
    // Runs from the last child back, because Interface::OpenWindow moves a window to the end when
    // it opens; closed windows stay as inactive children and are passed over.
    for (int i = t.ChildCount() - 1; i >= 0; --i)
        if (t.GetChild(i).Object().ActiveSelf()) return &t.GetChild(i).Object();
    return nullptr;
}

// The names form the outer loop, so their order decides, not the order of the children: a window
// with both "Later" and "Close" gets its "Close" tapped. Hidden buttons never match.
Engine::Button* CloseButtonOf(Engine::SceneObject& window) {
    for (const char* name : BackButton::CloseNames)
        for (Engine::Button* b : window.GetComponentsInChildren<Engine::Button>())
            if (b->GameObject().Name() == name && b->GameObject().ActiveInHierarchy()) return b;
    return nullptr;
}

} // namespace

Engine::SceneObject* BackButton::TopWindow() {
    Engine::SceneObject* top = nullptr;
    int topOrder = 0;
    for (Engine::Transform* root : Engine::Runtime::Current().GetScene().Roots()) {
        Engine::SceneObject& o = root->Object();
        const auto* canvas = o.GetComponent<Engine::UICanvas>();
        if (!canvas || !o.ActiveInHierarchy()) continue;
        Engine::SceneObject* window = TopOf(o);
        // The first window found is taken whatever its order, so a negative sortingOrder can win
        // too. On equal orders the earlier root stays, as only a greater one replaces it.
        if (window && (!top || canvas->sortingOrder > topOrder)) {
            top = window;
            topOrder = canvas->sortingOrder;
        }
    }
    return top;
}

void BackButton::Update() {
    Engine::Media* media = Engine::Media::TryCurrent();
    if (media && media->GetInput().GetKeyDown(Engine::Key::Escape)) Press();
}

void BackButton::Press() {
    if (Platform::VelmoraSdk::Instance().Showing()) return;
    Engine::SceneObject* window = TopWindow();
    if (!window) {
        AskToQuit();
        return;
    }
    Engine::Button* close = CloseButtonOf(*window);
    Engine::Media* media = Engine::Media::TryCurrent();
    if (!close || !media) return; // a window that must be answered
    const Engine::ScreenRect r = close->GameObject().GetComponent<Engine::UIRect>()->Rect();
    Quillon::LogUtil::LogFormat("[Back]closes {0}", window->Name());
    media->GetInput().Tap({r.x + r.width / 2, r.y + r.height / 2});
}

void BackButton::AskToQuit() {
    if (Interface* hud = Interface::Instance(); hud && quitWindow) hud->OpenWindow(*quitWindow);
}

} // namespace ProjectApp
