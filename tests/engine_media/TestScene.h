#pragma once
// A lane-like test scene: a floor per skittle line, a kinematic ball, ten boxes on two lines,
// rich-text labels, a button, a scroll view, a mask and a particle burst.
#include "support/MediaHarness.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Button;
class Collider2D;
class RigidBody2D;
class ScrollView;
class SpriteRenderer;
class Label;
} // namespace Engine

namespace MediaTest {

// Who touched whom, as seen from each side.
struct ContactLog {
    std::map<std::pair<std::string, std::string>, int> begins; // (self, other) -> count
    int Count(const std::string& self, const std::string& other) const {
        auto it = begins.find({self, other});
        return it == begins.end() ? 0 : it->second;
    }
};

struct LaneScene {
    Engine::SceneObject* camera = nullptr;
    Engine::RigidBody2D* ball = nullptr;
    std::vector<Engine::RigidBody2D*> boxes; // 0-4 on line 0, 5-9 on line 1
    Engine::Button* button = nullptr;
    Engine::ScrollView* scroll = nullptr;
    Engine::Label* label = nullptr;
    int clicks = 0;
    ContactLog contacts;
};

// Builds the scene into the harness; the ball waits still until Launch.
void BuildLaneScene(Harness& h, LaneScene& s);
void Launch(LaneScene& s);

// Physics layers of the scene.
constexpr int kLine0 = 9, kLine1 = 10, kFloor0 = 11, kFloor1 = 12, kBallLayer = 8;

} // namespace MediaTest
