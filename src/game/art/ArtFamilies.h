#pragma once

#include "engine/art/Canvas.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <string>
#include <vector>

// Each family of pictures hands out its baking work as independent jobs; GameArt runs them on a
// few threads at start-up.
namespace ProjectApp::Art {

using SpriteList = std::vector<Engine::SpritePtr>;
// One unit of baking work: one sprite, or a few that share a drawing.
using BakeJob = std::function<SpriteList()>;
using BakeJobs = std::vector<BakeJob>;

// The job that bakes one sprite drawn on a fresh canvas of the given size.
BakeJob One(std::string name, int width, int height, std::function<void(Engine::Art::Canvas&)> draw,
            float pivotX = 0.5f, float pivotY = 0.5f);

BakeJobs LaneJobs();
BakeJobs UiJobs();
BakeJobs BoostJobs();
BakeJobs ThrowerJobs();
BakeJobs BallJobs();
BakeJobs SkittleJobs();
BakeJobs PieceJobs();
BakeJobs EffectJobs();
BakeJobs TutorialJobs();
BakeJobs RewardJobs();

} // namespace ProjectApp::Art
