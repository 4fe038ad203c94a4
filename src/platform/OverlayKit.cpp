/*
 * Builds the scene objects, components and baked pictures of the platform's overlay screens.
 * Screen makes a root canvas, and the other object builders hang parts under a parent transform.
 * Picture and Text both go through Rect for their placement, and PushButton stacks a Picture, a
 * Button and an optional Text. The returned references point at components owned by the scene, so
 * callers use them for further setup and must not free them. ButtonFace and CloseCross draw their
 * sprites with vector paths at the size given.
 */
#include "platform/OverlayKit.h"

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/art/SpriteBaker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"

namespace Platform::OverlayKit {

using Engine::Art::Paint;
using Engine::Art::Path;

// Takes the scene from the current runtime, so a runtime must exist before a screen is built.
Engine::SceneObject& Screen(const std::string& name, int sortingOrder) {
    Engine::Scene& scene = Engine::Runtime::Current().GetScene();
    Engine::SceneObject& root = scene.CreateObject(name);
    scene.KeepAcrossLoads(root);
    root.AddComponent<Engine::UICanvas>().sortingOrder = sortingOrder;
    root.AddComponent<Engine::UIRect>().Stretch();
    return root;
}

// Both anchors are the same point, so `size` is the real size and does not stretch with the
// parent. With anchor {0.5, 1} and `at` {0, -148} the centre lies 148 below the middle of the
// parent's top edge; positive y goes up.
Engine::UIRect& Rect(const std::string& name, Engine::Transform& parent, Engine::Vector2 anchor,
                     Engine::Vector2 size, Engine::Vector2 at) {
    Engine::SceneObject& object = parent.Object().GetScene().CreateObject(name, &parent);
    auto& rect = object.AddComponent<Engine::UIRect>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.size = size;
    object.GetTransform().SetLocalPosition({at.x, at.y, 0});
    return rect;
}

Engine::Image& Picture(const std::string& name, Engine::Transform& parent, Engine::SpritePtr sprite,
                       Engine::Vector2 anchor, Engine::Vector2 size, Engine::Vector2 at) {
    auto& image = Rect(name, parent, anchor, size, at).GameObject().AddComponent<Engine::Image>();
    image.sprite = std::move(sprite);
    // Plain pictures let the pointer through; callers that need presses turn this back on, as
    // PushButton does.
    image.raycastTarget = false;
    return image;
}

Engine::Image& Backdrop(const std::string& name, Engine::Transform& parent, const Engine::Color& color,
                        Engine::SpritePtr sprite) {
    Engine::SceneObject& object = parent.Object().GetScene().CreateObject(name, &parent);
    object.AddComponent<Engine::UIRect>().Stretch();
    auto& image = object.AddComponent<Engine::Image>();
    image.color = color;
    image.sprite = std::move(sprite);
    return image;
}

Engine::Label& Text(const std::string& name, Engine::Transform& parent, const std::string& text, int fontSize,
                    const Engine::Color& color, Engine::Vector2 anchor, Engine::Vector2 size,
                    Engine::Vector2 at, bool bold) {
    auto& label = Rect(name, parent, anchor, size, at).GameObject().AddComponent<Engine::Label>();
    label.SetText(text);
    label.fontSize = fontSize;
    label.maxSize = fontSize;
    // Text too long for its box may shrink to half its size, but not below 10: a 56 caption can go
    // down to 28, while a 16 one stops at 10 instead of 8.
    label.minSize = std::max(10, fontSize / 2);
    label.autoSize = true;
    label.wrap = true;
    label.bold = bold;
    label.color = color;
    return label;
}

Engine::Button& PushButton(const std::string& name, Engine::Transform& parent, Engine::SpritePtr sprite,
                           const std::string& caption, int fontSize, const Engine::Color& captionColor,
                           Engine::Vector2 anchor, Engine::Vector2 size, Engine::Vector2 at,
                           std::function<void()> onClick) {
    Engine::Image& face = Picture(name, parent, std::move(sprite), anchor, size, at);
    face.raycastTarget = true;
    auto& button = face.GameObject().AddComponent<Engine::Button>();
    button.onClick.AddListener(std::move(onClick));
    if (!caption.empty()) {
        // The caption keeps a margin inside the face: a 620 by 150 button leaves it 580 by 130. It
        // is raised by 4 because the lip of ButtonFace takes up the bottom 10, which puts the
        // middle of the visible face above the middle of the picture.
        Engine::Label& text = Text("Caption", face.GetTransform(), caption, fontSize, captionColor,
                                   {0.5f, 0.5f}, {size.x - 40, size.y - 20}, {0, 4}, true);
        text.wrap = false;
    }
    return button;
}

Engine::SpritePtr ButtonFace(const std::string& name, int width, int height, const Engine::Color& top,
                             const Engine::Color& bottom) {
    return Engine::Art::BakeSprite(name, width, height, [&](Engine::Art::Canvas& c) {
        const float w = static_cast<float>(width), h = static_cast<float>(height), r = h * 0.5f;
        // A darker lip under the face gives it the pressable depth players expect.
        c.Fill(Path::RoundedRect(0, 0, w, h, r), Engine::Color::Lerp(bottom, Engine::Color::Black(), 0.35f));
        // Ends 10 short of the full height, so that much of the lip drawn before it stays visible
        // below.
        c.Fill(Path::RoundedRect(0, 0, w, h - 10, r), Paint::Linear({0, 0}, {0, h}, top, bottom));
        // The highlight is centred across the face: at 620 by 150 the radius is 75, so it runs
        // from x 37.5 to 582.5, 48 high.
        c.Fill(Path::RoundedRect(r * 0.5f, 8, w - r, h * 0.32f, h * 0.16f), Engine::Color(1, 1, 1, 0.28f));
    });
}

Engine::SpritePtr CloseCross(const std::string& name, int diameter, const Engine::Color& disc,
                             const Engine::Color& cross) {
    return Engine::Art::BakeSprite(name, diameter, diameter, [&](Engine::Art::Canvas& c) {
        const float d = static_cast<float>(diameter), m = d * 0.32f;
        c.FillCircle(d / 2, d / 2, d / 2, disc);
        Path x;
        // The second MoveTo lifts the pen, so the two diagonals are not joined. At diameter 100
        // they run between 32 and 68, with a stroke 9 wide.
        x.MoveTo(m, m).LineTo(d - m, d - m).MoveTo(d - m, m).LineTo(m, d - m);
        c.Stroke(x, d * 0.09f, cross);
    });
}

} // namespace Platform::OverlayKit
