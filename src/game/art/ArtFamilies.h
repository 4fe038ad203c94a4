#pragma once

#include "engine/render/Sprite.h"

#include <vector>

// One baking function per family of pictures; GameArt runs them side by side at start-up.
namespace ProjectApp::Art {

using SpriteList = std::vector<Engine::SpritePtr>;

SpriteList BakeLane();
SpriteList BakeUi();
SpriteList BakeThrower(int index);
SpriteList BakeBalls();
SpriteList BakeSkittles();
SpriteList BakePieces();
SpriteList BakeEffects();

} // namespace ProjectApp::Art
