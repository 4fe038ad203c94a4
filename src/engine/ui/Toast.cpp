/*
 * Shows one reusable message panel that fades away. Show finds or creates the toast and passes the
 * text to Display, which builds the panel on first use, restarts the clock and switches the panel
 * on. Update then ages it on unscaled time, fades it and switches it off, so the panel's active
 * flag tells whether a message is showing.
 */
#include "engine/ui/Toast.h"

#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/art/SpriteBaker.h"
#include "engine/media/Media.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"

#include <algorithm>

namespace Engine {

void Toast::Show(const std::string& text) {
    if (!Media::TryCurrent() || !Runtime::Exists()) {
        EngineLog::Info("[Toast]" + text);
        return;
    }
    // Shared by all calls, so a new message replaces the current one; if the handle no longer
    // yields a toast, another is created.
    static Handle<Component> shown;
    auto* toast = dynamic_cast<Toast*>(shown.get());
    if (!toast) {
        Scene& scene = Runtime::Current().GetScene();
        SceneObject& root = scene.CreateObject("[Toast]");
        scene.KeepAcrossLoads(root);
        root.AddComponent<UICanvas>().sortingOrder = 1000; // over every other UI
        root.AddComponent<UIRect>().Stretch();
        toast = &root.AddComponent<Toast>();
        shown = toast->GetHandle();
    }
    toast->Display(text);
}

void Toast::Build() {
    Scene& scene = GetScene();
    SceneObject& panel = scene.CreateObject("Panel", &GetTransform());
    auto& rect = panel.AddComponent<UIRect>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.0f};
    rect.size = {900, 110};
    panel.GetTransform().SetLocalPosition({0, 260, 0});
    fader = Handle<GroupFader>(panel.AddComponent<GroupFader>());
    fader->blocksRaycasts = false;
    auto& back = panel.AddComponent<Image>();
    back.sprite = Art::RoundedBox("ToastBack", 90, 90, 40, Color(0.1f, 0.1f, 0.12f, 0.85f));
    back.raycastTarget = false;
    SceneObject& text = scene.CreateObject("Text", &panel.GetTransform());
    auto& textRect = text.AddComponent<UIRect>();
    textRect.Stretch();
    // Must follow Stretch, which zeroes the size. The negative size shrinks the text box to 860 by
    // 90 inside the 900 by 110 panel.
    textRect.size = {-40, -20};
    label = Handle<Label>(text.AddComponent<Label>());
    label->fontSize = 40;
    label->autoSize = true;
    label->maxSize = 40;
    label->minSize = 20;
}

void Toast::Display(const std::string& text) {
    if (!label) Build();
    label->SetText(text);
    // Resetting the age and alpha gives a half-faded toast its full time again.
    age = 0;
    fader->alpha = 1;
    fader->GameObject().SetActive(true);
}

const std::string& Toast::Text() const {
    // Static, so the returned reference stays valid when there is no label yet.
    static const std::string none;
    return label ? label->Text() : none;
}

float Toast::Alpha() const {
    return fader && fader->GameObject().ActiveSelf() ? fader->alpha : 0.0f;
}

void Toast::Update() {
    if (!fader || !fader->GameObject().ActiveSelf()) return;
    age += Time::Get().unscaledDeltaTime;
    if (age <= kVisibleSeconds) return;
    // At age 2.15 the fade is 0.5, and so is the alpha.
    float fade = (age - kVisibleSeconds) / kFadeSeconds;
    fader->alpha = std::max(0.0f, 1.0f - fade);
    // Only the panel is switched off; the toast's own object stays active for the next Display.
    if (fade >= 1.0f) fader->GameObject().SetActive(false);
}

} // namespace Engine
