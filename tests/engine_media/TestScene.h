#pragma once
// A lane-like test scene: a floor per skittle line, a kinematic ball, ten boxes on two lines,
// rich-text labels, a button, a scroll view, a mask and a particle burst.
#include "engine/Clock.h"
#include "engine/Runtime.h"
#include "engine/media/Media.h"

#include <filesystem>
#include <map>
#include <memory>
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

// Runtime plus media layer over a fresh data folder and a fake clock.
class Harness {
public:
    explicit Harness(Engine::MediaOptions::Output output = Engine::MediaOptions::Output::None);
    ~Harness();
    Engine::Runtime& Rt() { return *runtime; }
    Engine::Scene& Sc() { return runtime->GetScene(); }
    Engine::Media& Md() { return *media; }
    void Steps(int frames, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i)
            runtime->Step(dt);
    }

private:
    std::filesystem::path root;
    Engine::FakeClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::Media> media;
};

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
