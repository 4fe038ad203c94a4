#pragma once
// Builders for the reward windows' controls: a rectangle under a parent at an offset from its
// anchor, with a label, a picture or a button on it, in the game's colours.
#include <functional>
#include <string>

#include "engine/Vector.h"
#include "engine/art/Color.h"
#include "engine/render/Sprite.h"

namespace Engine {
class Button;
class Image;
class Label;
class SceneObject;
class Transform;
class UIRect;
} // namespace Engine

namespace ProjectApp::RewardUi {

inline const Engine::Color kInk = Engine::Color::FromBytes(70, 40, 90);
inline const Engine::Color kCream = Engine::Color::FromBytes(255, 248, 230);
inline const Engine::Color kGold = Engine::Color::FromBytes(255, 214, 80);
inline const Engine::Color kMint = Engine::Color::FromBytes(0, 255, 138); // "#00FF8A"
inline const Engine::Color kRose = Engine::Color::FromBytes(255, 73, 90); // "#FF495A"
// A quiet link on the cream panel ("No, thanks"): dark enough to read, lighter than the ink.
inline const Engine::Color kQuiet = Engine::Color::FromBytes(120, 96, 140);
inline const Engine::Color kQuietPressed = Engine::Color::FromBytes(80, 60, 100);

// Plates behind light text on the cream panels: the history rows, and the tips window's lines,
// whose yellow numbers do not read on cream.
inline const Engine::Color kPlate = Engine::Color::FromBytes(120, 70, 150, 200);
inline constexpr float kRowInset = 24; // text keeps this far from a plate's ends

// The floating card pickup on the HUD: right of the top lane's thrower and above where a locked
// lane shows its price, clear of the lanes' buttons with the stack at rest (offset from the
// screen's left middle).
inline constexpr Engine::Vector2 kCardPickupPosition{420, 670};

// The game's pictures, handed in by the game tier before the card windows are built (the card
// layer names no art class). Art throws std::logic_error while none was handed in.
inline std::function<Engine::SpritePtr(const std::string&)> ArtSource;
Engine::SpritePtr Art(const std::string& name);

// A label; a text that the language table has as a key shows in the current language and follows
// every language switch.
Engine::UIRect& Node(Engine::Transform& parent, const std::string& name, Engine::Vector2 position,
                     Engine::Vector2 size, Engine::Vector2 anchor = {0.5f, 0.5f});
Engine::Label& Text(Engine::Transform& parent, const std::string& name, const std::string& text, int fontSize,
                    Engine::Color color, Engine::Vector2 position, Engine::Vector2 size);
Engine::Image& Picture(Engine::Transform& parent, const std::string& name, const Engine::SpritePtr& sprite,
                       Engine::Vector2 position, Engine::Vector2 size);
// A button with a centred caption; the caption is the first Label under it.
Engine::Button& CaptionButton(Engine::Transform& parent, const std::string& name, const std::string& sprite,
                              const std::string& caption, Engine::Vector2 position, Engine::Vector2 size,
                              int fontSize = 48);
Engine::Label& CaptionOf(Engine::Button& button);
// A window's body: the cream panel with the title in its header band.
Engine::SceneObject& WindowBody(Engine::Transform& parent, const std::string& name, const std::string& title,
                                Engine::Vector2 size);
Engine::Button& CloseButton(Engine::SceneObject& window, Engine::Vector2 windowSize);

} // namespace ProjectApp::RewardUi
