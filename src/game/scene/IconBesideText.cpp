/*
 * Centres an icon and its label as one row, redoing the layout in LateUpdate when the text differs
 * from the one last laid out.
 */
#include "game/scene/IconBesideText.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"

namespace ProjectApp {

void IconBesideText::LateUpdate() {
    // A change of `gap` or icon size alone does not trigger a new layout.
    if (!icon || !label || (placed && placedFor == label->Text())) return;
    Engine::UIRect& text = label->Rect();
    // A text too long for its rectangle is drawn shrunk to the rectangle.
    const float width = std::min(label->PreferredSize().x, text.size.x);
    // Icon 60, gap 16, text 124: total 200, left edge -100, icon centre -70, text centre 38.
    const float total = icon->size.x + gap + width;
    const float left = -total / 2;
    Engine::Transform& iconAt = icon->GetTransform();
    Engine::Transform& textAt = text.GetTransform();
    iconAt.SetLocalPosition({left + icon->size.x / 2, iconAt.LocalPosition().y, 0});
    textAt.SetLocalPosition({left + icon->size.x + gap + width / 2, textAt.LocalPosition().y, 0});
    placedFor = label->Text();
    placed = true;
}

} // namespace ProjectApp
