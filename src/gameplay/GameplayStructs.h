#pragma once
// Records set on templates: layer presets of a skittle set, cracked pictures, localised sprite
// pairs and the tutorial's side panels.
#include <cstdint>
#include <vector>

#include "config/localisation/TranslatorImagePreset.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/art/Color.h"
#include "engine/render/Sprite.h"

namespace Engine {
class Label;
}

namespace Storage {

struct PhysicsLayerPreset {
    std::int32_t FromID = 0; // first skittle index it applies to
    std::int32_t Layer = 0;  // physics layer
    std::int32_t Order = 0;  // sorting order
    Engine::Color LayerColor = Engine::Color::White();
};

// One cracked stage: any of its pictures may be chosen.
struct BreakSkittlePreset {
    std::vector<Engine::SpritePtr> Sprite;
};

// English and Chinese artwork of one picture; shared with the translator's image pairs.
using ::ProjectApp::SpriteVariations;
using ::ProjectApp::TranslatorImagePreset;

struct TutorialSidePreset {
    Engine::Handle<Engine::SceneObject> Object;
    Engine::Handle<Engine::SceneObject> Monolog;
    Engine::Label* Label = nullptr;
};

} // namespace Storage
