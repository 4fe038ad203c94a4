#pragma once
// The game scene's template families, built from the baked art.
#include <functional>
#include <string>
#include <vector>

#include "engine/Template.h"
#include "game/scene/SceneParts.h"
#include "gameplay/GameContext.h"
#include "gameplay/SkittleSetTemplate.h"

namespace Engine {
class Label;
class Scene;
class SceneObject;
class Transform;
} // namespace Engine

namespace ProjectApp {

class Interface;
class MapController;
class TutorialController;

namespace GameTemplates {

// Lane (LaneTemplates.cpp): the lane with its world part and its controls, the floor collider,
// the skittle set and the bonus set.
Engine::Template Lane();
Engine::Template NormalCollider();
SkittleSetTemplate SkittleSet();
Engine::Template BonusSet();

// Throwers (ThrowerTemplates.cpp), one per character.
std::vector<Engine::Template> Throwers();

// Balls (BallTemplates.cpp).
std::vector<Engine::Template> Balls();

// Skittles and their breaks (SkittleTemplates.cpp): the ten pooled kinds, the three bonus kinds,
// and every break template of the map.
std::vector<Engine::Template> Skittles();
std::vector<Engine::Template> BonusSkittles();
void AddBreaks(MapController& map);

// Effects (EffectTemplates.cpp): every effect template of the map, the bomb's sprite and sparks,
// the rush flame, the upgrade burst, and the money-boost particles under `view`.
void AddEffects(MapController& map, Engine::Scene& scene, Engine::Transform& view);
// The level-up celebration in the level-up window, between its shade and its panel, started by
// the HUD when the window opens.
void AddLevelUpEffects(Interface& hud, Engine::Scene& scene);

// HUD (HudTemplates.cpp): the coin and level strip, the level-up window, the fly and praise
// labels, the connection indicator.
Interface& BuildHud(Engine::Scene& scene, GameContextPtr context);
// Boosts (BoostTemplates.cpp): the offer buttons of barrel, bomb and cup, the rush and bomb
// timers and overlay, the double-money button, the bonus and offline-income windows, and the
// bonus window's bursts over `view`.
void AddBoosts(Interface& hud, Engine::Scene& scene, Engine::Transform& view);

// A reward window (BoostTemplates.cpp): an animated modal on the shared panel with a title, a
// picture scaled by `artScale`, the amount beside a coin (`amount`), a x3 video button that
// follows the video's availability, and a collect button.
Engine::SceneObject& RewardWindow(Engine::Scene& scene, Engine::Transform& parent, const std::string& name,
                                  const SceneParts::Text& title, const std::string& art, float artScale,
                                  Engine::Label*& amount, std::function<void()> collect,
                                  std::function<void()> video);

// Tutorial (TutorialTemplates.cpp): the hint hands and the speech window with its two speakers.
TutorialController& BuildTutorial(Engine::Scene& scene);

// The sorting layers: "Default", the lanes' "Level1" … "Level10", then "Effects".
void AddSortingLayers();
inline constexpr const char* EffectsLayer = "Effects";

} // namespace GameTemplates
} // namespace ProjectApp
