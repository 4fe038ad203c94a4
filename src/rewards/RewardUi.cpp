/*
 * Builds the common pieces of the reward windows, so that these share one look. Everything rests
 * on Node, which creates a scene object with a rectangle under a parent; the other builders add
 * labels, images or buttons to it and return the component for the caller to keep. Pictures come
 * through Art, so ArtSource must be set before anything with a sprite is built.
 */
#include "rewards/RewardUi.h"

#include <stdexcept>

#include "config/localisation/TranslateThis.h"
#include "config/localisation/Translator.h"
#include "config/localisation/TranslatorTools.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"

namespace ProjectApp::RewardUi {

using Engine::Vector2;

// Throws std::logic_error when no source is set, so a missing setup shows at the first window
// built and not as blank pictures later.
Engine::SpritePtr Art(const std::string& name) {
    if (!ArtSource) throw std::logic_error("the card windows need the game's art: set RewardUi::ArtSource");
    return ArtSource(name);
}

// Both anchors are the same point, so the node keeps the given size and does not stretch with its
// parent. The position is local to the parent.
Engine::UIRect& Node(Engine::Transform& parent, const std::string& name, Vector2 position, Vector2 size,
                     Vector2 anchor) {
    Engine::SceneObject& o = parent.Object().GetScene().CreateObject(name, &parent);
    auto& rect = o.AddComponent<Engine::UIRect>();
    rect.SetAnchors(anchor, anchor);
    rect.size = size;
    o.GetTransform().SetLocalPosition({position.x, position.y, 0});
    return rect;
}

Engine::Label& Text(Engine::Transform& parent, const std::string& name, const std::string& text, int fontSize,
                    Engine::Color color, Vector2 position, Vector2 size) {
    auto& label = Node(parent, name, position, size).GameObject().AddComponent<Engine::Label>();
    label.SetText(text);
    // A fixed text of the windows is its own key in the language table; a text that code sets
    // later ("0.00", "") is none, so nothing overwrites it on a language switch.
    if (!text.empty() && Translator::CurrentStrings && Translator::CurrentStrings->contains(text)) {
        // The text is translated now for the current language, and TranslateThis receives the
        // original text as its key, not the translation.
        label.SetText(TranslatorTools::GetTranslate(text));
        label.GameObject().AddComponent<TranslateThis>(text);
    }
    label.fontSize = fontSize;
    // The requested size is also the upper bound of the automatic sizing, so a short text does not
    // grow beyond it.
    label.maxSize = fontSize;
    label.autoSize = true;
    label.color = color;
    return label;
}

Engine::Image& Picture(Engine::Transform& parent, const std::string& name, const Engine::SpritePtr& sprite,
                       Vector2 position, Vector2 size) {
    auto& image = Node(parent, name, position, size).GameObject().AddComponent<Engine::Image>();
    image.sprite = sprite;
    // A decoration must not catch taps meant for a button underneath it.
    image.raycastTarget = false;
    return image;
}

Engine::Button& CaptionButton(Engine::Transform& parent, const std::string& name, const std::string& sprite,
                              const std::string& caption, Vector2 position, Vector2 size, int fontSize) {
    Engine::SceneObject& o = Node(parent, name, position, size).GameObject();
    // The image sits on the button's own object, where RedeemWindow looks it up to change the
    // sprite. Unlike in Picture, its raycastTarget is left as it is.
    o.AddComponent<Engine::Image>().sprite = Art(sprite);
    auto& button = o.AddComponent<Engine::Button>();
    // The caption is 40 narrower and 30 lower than the button and raised by 6: a button of 300 by
    // 120 gets a label of 260 by 90.
    auto& label = Text(o.GetTransform(), "Caption", caption, fontSize, Engine::Color::White(), {0, 6},
                       {size.x - 40, size.y - 30});
    label.bold = true;
    return button;
}

// Takes the first label found under the button. The list must not be empty, so this suits buttons
// from CaptionButton but not those from CloseButton, which have no label.
Engine::Label& CaptionOf(Engine::Button& button) {
    return *button.GameObject().GetComponentsInChildren<Engine::Label>(true).front();
}

// Returns the bare window, to which the caller adds its own component and content. The title's
// centre lies 0.437 of the height above the middle, so at y 568 for a window 1300 high.
Engine::SceneObject& WindowBody(Engine::Transform& parent, const std::string& name, const std::string& title,
                                Vector2 size) {
    Engine::SceneObject& window = Node(parent, name, {0, 0}, size).GameObject();
    auto& panel = window.AddComponent<Engine::Image>();
    panel.sprite = Art("ui/panel");
    Engine::Transform& t = window.GetTransform();
    // The panel's header band is its top eighth.
    auto& caption = Text(t, "Title", title, 60, Engine::Color::White(), {0, size.y * (0.5f - 0.063f)},
                         {size.x * 0.7f, 90});
    caption.bold = true;
    return window;
}

Engine::Button& CloseButton(Engine::SceneObject& window, Vector2 windowSize) {
    // The centre is 40 in from the top right corner and half the size is 48, so the button sticks
    // out by 8 on both sides. A window of 940 by 1240 has it at 430, 580.
    Engine::SceneObject& o =
        Node(window.GetTransform(), "CloseBtn", {windowSize.x / 2 - 40, windowSize.y / 2 - 40}, {96, 96})
            .GameObject();
    o.AddComponent<Engine::Image>().sprite = Art("ui/close");
    return o.AddComponent<Engine::Button>();
}

} // namespace ProjectApp::RewardUi
