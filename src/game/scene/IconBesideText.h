#pragma once
// A row of an icon and a number, centred together whatever the number's length: the icon sits
// just left of the text as drawn, and the pair stays in the middle of the row.
#include <string>

#include "engine/Component.h"

namespace Engine {
class Label;
class UIRect;
} // namespace Engine

namespace ProjectApp {

class IconBesideText : public Engine::Component {
public:
    Engine::UIRect* icon = nullptr;
    Engine::Label* label = nullptr; // centre-aligned, on the same parent as the icon
    float gap = 16;                 // design pixels between the icon and the text

    void LateUpdate() override;

private:
    std::string placedFor; // the text the row was laid out for
    bool placed = false;
};

} // namespace ProjectApp
