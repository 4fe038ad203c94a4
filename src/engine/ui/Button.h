#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/art/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ClickEvent.h"

namespace Engine {

class Image;
class Graphic;

// A clickable control. Its look (tint, and optionally sprite, of its target graphic) follows its
// state: normal, pressed while the pointer is down on it, disabled while not interactable.
class Button : public Component {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic; // defaults to the Image on this object
    Color normalColor = Color::White();
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1.0f);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    SpritePtr normalSprite, pressedSprite, disabledSprite; // empty: keep the image's sprite
    ClickEvent onClick;

    bool IsPressed() const { return pressed; }

    void Awake() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    void OnPointerClick(PointerEvent& e) override;

private:
    bool pressed = false;
    void ApplyLook();
};

} // namespace Engine
