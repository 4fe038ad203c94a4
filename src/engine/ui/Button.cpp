/*
 * Keeps a target graphic's colour and sprite in step with the button's state and passes clicks to
 * the listeners while the button and the faders above it allow interaction.
 */
#include "engine/ui/Button.h"

#include "engine/input/PointerEvent.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"

namespace Engine {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = Handle<Graphic>(GetComponent<Image>());
    // Remembers the starting sprite, so that it can come back after a pressed or disabled one.
    if (auto* img = dynamic_cast<Image*>(targetGraphic.get()); img && !normalSprite)
        normalSprite = img->sprite;
    ApplyLook();
}

void Button::LateUpdate() {
    // Repeated each frame because the public fields and the faders can change without telling the
    // button.
    ApplyLook();
}

void Button::ApplyLook() {
    if (!targetGraphic) return;
    bool usable = interactable && GroupFader::InteractableAt(GameObject());
    const Color& c = !usable ? disabledColor : pressed ? pressedColor : normalColor;
    targetGraphic->color = c;
    if (auto* img = dynamic_cast<Image*>(targetGraphic.get())) {
        const SpritePtr& s = !usable && disabledSprite  ? disabledSprite
                             : pressed && pressedSprite ? pressedSprite
                                                        : normalSprite;
        if (s) img->sprite = s;
    }
}

void Button::OnPointerDown(PointerEvent& e) {
    e.used = true;
    if (!interactable || !GroupFader::InteractableAt(GameObject())) return;
    pressed = true;
    ApplyLook();
}

void Button::OnPointerUp(PointerEvent& e) {
    e.used = true;
    // Cleared even when disabled, or a button turned off mid-press would look pressed once enabled
    // again.
    pressed = false;
    ApplyLook();
}

void Button::OnPointerClick(PointerEvent& e) {
    e.used = true;
    if (!interactable || !GroupFader::InteractableAt(GameObject())) return;
    onClick.Invoke();
}

} // namespace Engine
