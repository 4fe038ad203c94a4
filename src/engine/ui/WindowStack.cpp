/*
 * Keeps the open windows in a list, bottom to top, with a shade that blocks input to everything
 * under the top one. Open and Hide edit the list and call Arrange, which copies its order to the
 * sibling order that decides drawing. Windows can also be closed or moved by other code, so Prune
 * drops such entries before the list is used for ordering or counting, and LateUpdate catches the
 * rest.
 */
#include "engine/ui/WindowStack.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

#include <algorithm>

namespace Engine {

namespace {

// Swallows whatever reaches the shade.
class InputBlocker : public Component {
public:
    void OnPointerDown(PointerEvent& e) override { e.used = true; }
    void OnPointerUp(PointerEvent& e) override { e.used = true; }
    void OnPointerClick(PointerEvent& e) override { e.used = true; }
    void OnBeginDrag(PointerEvent& e) override { e.used = true; }
    void OnDrag(PointerEvent& e) override { e.used = true; }
    void OnEndDrag(PointerEvent& e) override { e.used = true; }
};

} // namespace

void WindowStack::Awake() {
    if (!GetComponent<UIRect>()) GameObject().AddComponent<UIRect>().Stretch();
    SceneObject& b = GetScene().CreateObject("[WindowShade]", &GetTransform());
    b.AddComponent<UIRect>().Stretch();
    b.AddComponent<Image>().color = shade;
    b.AddComponent<InputBlocker>();
    // Hidden until Arrange finds an open window.
    b.SetActive(false);
    blocker = b.GetHandle();
}

void WindowStack::Prune() {
    // Destroyed, deactivated by other code or moved elsewhere: no longer open.
    std::erase_if(windows, [this](const Handle<SceneObject>& w) {
        return !w.alive() || !w->ActiveSelf() || w->GetTransform().Parent() != &GetTransform();
    });
}

void WindowStack::Arrange() {
    Prune();
    SceneObject* shadeObject = blocker.get();
    // There is no shade before Awake has run, so nothing is ordered yet.
    if (!shadeObject) return;
    shadeObject->SetActive(!windows.empty());
    if (windows.empty()) return;
    shadeObject->GetComponent<Image>()->color = shade;
    // Bottom to top, with the shade just under the top window: the windows below are behind it.
    for (const Handle<SceneObject>& w : windows)
        w->GetTransform().SetAsLastSibling();
    // Each call moves its object to the end, so the order of calls is the result: windows A, B and
    // C end up as A, B, shade, C.
    shadeObject->GetTransform().SetAsLastSibling();
    windows.back()->GetTransform().SetAsLastSibling();
}

void WindowStack::LateUpdate() {
    const std::size_t before = windows.size();
    Prune();
    // Arranged again only if a window dropped out, as the shade must then move below the new top
    // window or go away.
    if (windows.size() != before) Arrange();
}

void WindowStack::Open(SceneObject& window) {
    // Parent and active state are both set before Arrange, whose Prune would otherwise drop the
    // window again.
    if (window.GetTransform().Parent() != &GetTransform()) window.GetTransform().SetParent(&GetTransform());
    // Removing an earlier entry prevents duplicates and lets a window that is already open move to
    // the top.
    std::erase_if(windows, [&](const Handle<SceneObject>& w) { return w.get() == &window; });
    windows.emplace_back(window);
    window.SetActive(true);
    Arrange();
}

void WindowStack::Hide(SceneObject& window) {
    std::erase_if(windows, [&](const Handle<SceneObject>& w) { return w.get() == &window; });
    window.SetActive(false);
    // Moves the shade under the next window, or hides it after the last one.
    Arrange();
}

void WindowStack::BringToFront(SceneObject& window) {
    // Opening again is what raises a window; one that is not in the list stays closed.
    if (IsOpen(window)) Open(window);
}

// Looks at the list as it stands, without pruning.
bool WindowStack::IsOpen(const SceneObject& window) const {
    return std::any_of(windows.begin(), windows.end(),
                       [&](const Handle<SceneObject>& w) { return w.get() == &window; });
}

SceneObject* WindowStack::Top() {
    Prune();
    return windows.empty() ? nullptr : windows.back().get();
}

std::size_t WindowStack::Count() {
    Prune();
    return windows.size();
}

} // namespace Engine
