#pragma once
// Small builders for the platform's own screens (ads, the rate-us dialog): each makes one UI
// object under a parent with its rectangle, so the screens read as a list of their parts.
#include "engine/Vector.h"
#include "engine/art/Color.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <string>

namespace Engine {
class Button;
class Image;
class Label;
class SceneObject;
class Transform;
class UIRect;
} // namespace Engine

namespace Platform::OverlayKit {

// A screen of its own over the game's UI, kept across scene loads; `sortingOrder` orders the
// platform's screens among themselves (the toast stays on top at 1000).
Engine::SceneObject& Screen(const std::string& name, int sortingOrder);
// A rectangle anchored at `anchor` of its parent (0..1 each way), its centre `at` design pixels
// from there.
Engine::UIRect& Rect(const std::string& name, Engine::Transform& parent, Engine::Vector2 anchor,
                     Engine::Vector2 size, Engine::Vector2 at = {0, 0});
Engine::Image& Picture(const std::string& name, Engine::Transform& parent, Engine::SpritePtr sprite,
                       Engine::Vector2 anchor, Engine::Vector2 size, Engine::Vector2 at = {0, 0});
// A full-parent picture; a raycast target, so that it also takes the pointer from what is behind.
Engine::Image& Backdrop(const std::string& name, Engine::Transform& parent, const Engine::Color& color,
                        Engine::SpritePtr sprite = nullptr);
Engine::Label& Text(const std::string& name, Engine::Transform& parent, const std::string& text, int fontSize,
                    const Engine::Color& color, Engine::Vector2 anchor, Engine::Vector2 size,
                    Engine::Vector2 at = {0, 0}, bool bold = false);
// A pressable picture with a caption (empty for none) that runs `onClick`.
Engine::Button& PushButton(const std::string& name, Engine::Transform& parent, Engine::SpritePtr sprite,
                           const std::string& caption, int fontSize, const Engine::Color& captionColor,
                           Engine::Vector2 anchor, Engine::Vector2 size, Engine::Vector2 at,
                           std::function<void()> onClick);

// Pictures the screens share: a glossy pill-shaped button face and a round close button.
Engine::SpritePtr ButtonFace(const std::string& name, int width, int height, const Engine::Color& top,
                             const Engine::Color& bottom);
Engine::SpritePtr CloseCross(const std::string& name, int diameter, const Engine::Color& disc,
                             const Engine::Color& cross);

} // namespace Platform::OverlayKit
