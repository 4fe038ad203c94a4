#pragma once
// Small builders shared by the game scene's template families.
#include <string>

#include "engine/Scene.h"
#include "engine/art/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"

namespace Engine {
class Image;
class SpriteRenderer;
class UIRect;
} // namespace Engine

namespace ProjectApp::SceneParts {

// A catalogue picture (throws naming it when it is missing).
Engine::SpritePtr Art(const std::string& name);

Engine::SceneObject& Child(Engine::Scene& scene, const std::string& name, Engine::Transform* parent,
                           Engine::Vector3 position = {});
Engine::SpriteRenderer& AddSprite(Engine::SceneObject& object, const std::string& art,
                                  const std::string& layer, int order);

// UI: a rectangle anchored at `anchor` of its parent with its pivot at `position` from there.
Engine::UIRect& UIChild(Engine::Scene& scene, const std::string& name, Engine::Transform& parent,
                        Engine::Vector2 anchor, Engine::Vector2 size, Engine::Vector2 position = {});
Engine::Image& UIImage(Engine::Scene& scene, const std::string& name, Engine::Transform& parent,
                       const std::string& art, Engine::Vector2 anchor, Engine::Vector2 position = {});
Engine::Label& UILabel(Engine::Scene& scene, const std::string& name, Engine::Transform& parent,
                       Engine::Vector2 anchor, Engine::Vector2 size, Engine::Vector2 position, int fontSize,
                       Engine::Color color);

// A text of the language table by its key, with the text shown while no language is chosen.
struct Text {
    std::string key, fallback;
};
// The label shows the text in the current language and follows every language change.
Engine::Label& Translated(Engine::Label& label, const Text& text);

// A modal window: a dimmed full-screen rectangle that takes the pointer, with "Show" and "Hide"
// states that pop its child "Panel", and that panel on the shared window picture.
struct Modal {
    Engine::SceneObject& window;
    Engine::Image& panel;
};
Modal ModalPanel(Engine::Scene& scene, const std::string& name, Engine::Transform& parent);

// A rigid body of mass 1 whatever the shape's area (impulses are tuned for that).
float UnitMassDensity(float area);

inline constexpr Engine::Vector2 Centre{0.5f, 0.5f};
inline const Engine::Color TextLight = Engine::Color::FromBytes(255, 255, 255);
inline const Engine::Color TextGold = Engine::Color::FromBytes(255, 214, 74);
inline const Engine::Color TextDark = Engine::Color::FromBytes(70, 48, 30);
inline const Engine::Color TextAmber = Engine::Color::FromBytes(232, 124, 20); // amounts on the cream panels

} // namespace ProjectApp::SceneParts
