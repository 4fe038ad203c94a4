#pragma once
// A stack of bowling lanes for the physics and scrolling tests and benchmarks: each lane a box
// (floor, walls, ceiling) holding a ball and ten skittles (all dynamic), 425 design pixels below
// the one above, so that lanes never touch each other. A world scroll view carries the main camera over
// the whole stack.
#include <string>
#include <vector>

namespace Engine {
class Camera;
class RigidBody2D;
class Scene;
class SceneObject;
class WorldScrollView;
} // namespace Engine

namespace MediaTest {

struct Lane {
    float floorY = 0;                    // world y of the floor's top face
    Engine::SceneObject* root = nullptr; // "Lane<n>", the parent of the lane's objects
    Engine::RigidBody2D* ball = nullptr;
    std::vector<Engine::RigidBody2D*> skittles; // left to right
};

struct LaneStackOptions {
    // A pit behind the skittles instead of the far wall: whatever falls in is put back in the
    // pool (deactivated) until the lane is racked again, as the game does with thrown balls.
    bool pits = false;
};

struct LaneStack {
    static constexpr float kLanePitch = 4.25f; // world units: 425 design pixels
    static constexpr float kSkittleStartX = 1.0f, kSkittleSpacing = 0.4f;
    static constexpr float kBallStartX = -4.0f;
    std::vector<Lane> lanes;
    Engine::WorldScrollView* scroll = nullptr;
    Engine::Camera* camera = nullptr;
};

// Builds `lanes` lanes, the top one's floor at y = 0; every ball waits at rest.
void BuildLaneStack(Engine::Scene& scene, LaneStack& stack, int lanes, LaneStackOptions options = {});
// Puts every ball and skittle back where it started, active and at rest.
void RackLanes(LaneStack& stack);
// Sends each lane's ball rolling towards its skittles (speeds in world units per second, cycled
// over the lanes); a ball fast enough to cross a skittle within one step is made a bullet.
void RollBalls(LaneStack& stack, const std::vector<float>& speeds);
// The lane an object belongs to (-1 for none): the number in its "Lane<n>" root's name.
int LaneOf(const Engine::SceneObject& object);

} // namespace MediaTest
