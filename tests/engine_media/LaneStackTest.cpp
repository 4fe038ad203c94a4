#include "support/LaneStack.h"
#include "support/MediaHarness.h"

#include "engine/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/physics/ContactInfo.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/WorldScrollView.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Engine;
using namespace MediaTest;

namespace {

// Counts, per lane, the contacts that began between two of its objects, and those across lanes.
struct LaneContacts {
    std::map<int, std::map<std::string, int>> inLane; // lane -> other's name -> begins with the ball
    int acrossLanes = 0;
};

class BallWatch : public Component {
public:
    LaneContacts* log = nullptr;
    void OnContactBegin(ContactInfo& c) override {
        const int mine = LaneOf(GameObject()), theirs = LaneOf(*c.otherObject);
        if (mine != theirs)
            ++log->acrossLanes;
        else
            ++log->inLane[mine][c.otherObject->Name()];
    }
};

constexpr int kLanes = 10;
// Lane 3's ball is fast enough to cross a skittle's width several times in one step.
const std::vector<float> kSpeeds{6, 4, 8, 90, 5};

} // namespace

TEST(LaneStack, ScrollsThroughTheWholeStackWhileTheBallsRoll) {
    // One run scrolls with the pointer from top to bottom and back, the other does not: every
    // body must end up bit for bit in the same place.
    std::vector<float> bodies[2];
    for (int scrolled = 0; scrolled < 2; ++scrolled) {
        Harness h;
        LaneStack stack;
        BuildLaneStack(h.Sc(), stack, kLanes);
        LaneContacts contacts;
        for (const Lane& lane : stack.lanes)
            lane.ball->GameObject().AddComponent<BallWatch>().log = &contacts;
        h.Steps(10);
        RollBalls(stack, kSpeeds);
        EXPECT_EQ(stack.scroll->MaxOffset(), kLanes * 425.0f - 1920.0f);

        Input& in = h.Md().GetInput();
        std::vector<float> ballX(kLanes);
        bool sawEveryLane[kLanes] = {};
        int frame = 0;
        auto step = [&] {
            h.Steps(1);
            ++frame;
            for (int n = 0; n < kLanes; ++n) {
                const Lane& lane = stack.lanes[static_cast<std::size_t>(n)];
                sawEveryLane[n] = sawEveryLane[n] || stack.camera->IsOnScreen({0, lane.floorY, 0});
            }
        };
        // Drags of 400 pixels up (scrolling down the stack) until the bottom, then down again.
        for (float direction : {1.0f, -1.0f}) {
            for (int drag = 0; drag < 8; ++drag) {
                const Vector2 from{540, direction > 0 ? 600.0f : 1400.0f};
                if (scrolled) in.PointerDown(from);
                step();
                for (int i = 1; i <= 8; ++i) {
                    if (scrolled)
                        in.PointerMove({from.x, from.y + direction * 50.0f * static_cast<float>(i)});
                    step();
                }
                if (scrolled) in.PointerUp({from.x, from.y + direction * 400.0f});
                step();
            }
            if (scrolled) {
                EXPECT_EQ(stack.scroll->Offset(), direction > 0 ? stack.scroll->MaxOffset() : 0.0f);
            }
            if (scrolled && direction > 0) {
                for (int n = 0; n < kLanes; ++n)
                    EXPECT_TRUE(sawEveryLane[n]) << "lane " << n << " came into view";
            }
            // The balls keep rolling all the while.
            for (int n = 0; n < kLanes; ++n) {
                const float x = stack.lanes[static_cast<std::size_t>(n)].ball->Position().x;
                if (direction > 0) {
                    EXPECT_GT(x, LaneStack::kBallStartX + 0.5f) << "lane " << n;
                }
                ballX[static_cast<std::size_t>(n)] = x;
            }
        }
        EXPECT_GT(frame, 150);

        // Every ball reached its skittles, none went through one, and no lane touched another.
        EXPECT_EQ(contacts.acrossLanes, 0);
        for (int n = 0; n < kLanes; ++n) {
            const Lane& lane = stack.lanes[static_cast<std::size_t>(n)];
            EXPECT_GE(contacts.inLane[n]["Skittle0"], 1) << "lane " << n;
            EXPECT_GT(lane.skittles[0]->Position().x, LaneStack::kSkittleStartX + 0.05f) << "lane " << n;
        }
        const Lane& fast = stack.lanes[3];
        EXPECT_LT(fast.ball->Position().x, 5.3f); // still inside its walls
        for (const Lane& lane : stack.lanes) {
            for (const RigidBody2D* b : lane.skittles) {
                bodies[scrolled].push_back(b->Position().x);
                bodies[scrolled].push_back(b->Position().y);
                EXPECT_GT(b->Position().y, lane.floorY - 0.01f);
            }
            bodies[scrolled].push_back(lane.ball->Position().x);
            bodies[scrolled].push_back(lane.ball->Position().y);
        }
    }
    EXPECT_EQ(bodies[0], bodies[1]);
}

// Resting lanes cost the step nothing, yet whatever wakes or moves their bodies is carried both
// ways: a ball knocking sleeping skittles, a lane moved by code while asleep, a floor moved away.
TEST(LaneStack, SleepingLanesAreLeftAloneUntilSomethingWakesOrMovesThem) {
    Harness h;
    LaneStack stack;
    BuildLaneStack(h.Sc(), stack, 3);
    RackLanes(stack);
    h.Steps(60); // whatever the first contacts woke has settled
    const PhysicsStage& stage = h.Md().Simulation();
    // After a step the stage looks at exactly the bodies still awake.
    auto awake = [&stack] {
        std::size_t n = 0;
        for (const Lane& lane : stack.lanes) {
            n += !lane.ball->IsSleeping();
            for (RigidBody2D* b : lane.skittles)
                n += !b->IsSleeping();
        }
        return n;
    };
    EXPECT_EQ(stage.ActiveBodies(), 0u);

    auto followed = [](const Lane& lane) {
        for (RigidBody2D* b : lane.skittles) {
            const Vector3 p = b->GetTransform().Position();
            if (p.x != b->Position().x || p.y != b->Position().y) return false;
        }
        return true;
    };
    // Lane 0's ball wakes its skittles through the contacts: their transforms follow.
    LaneStack first = stack;
    first.lanes.resize(1);
    RollBalls(first, {8});
    h.Steps(40);
    EXPECT_GT(stack.lanes[0].skittles.front()->Position().x, LaneStack::kSkittleStartX + 0.05f);
    EXPECT_TRUE(followed(stack.lanes[0]));
    EXPECT_EQ(stage.ActiveBodies(), awake()); // lanes 1 and 2 still sleep, unvisited
    EXPECT_TRUE(stack.lanes[1].skittles.front()->IsSleeping());

    // Lane 1 moved by code while asleep: its bodies jump with it.
    const float y = stack.lanes[1].skittles.front()->Position().y;
    stack.lanes[1].root->GetTransform().SetLocalPosition({0, stack.lanes[1].floorY + 0.5f, 0});
    h.Steps(1);
    EXPECT_NEAR(stack.lanes[1].skittles.front()->Position().y, y + 0.5f, 0.02f);
    EXPECT_TRUE(followed(stack.lanes[1]));

    // Lane 2's floor moved down by code: the skittles resting on it fall onto it.
    Transform& floor = *stack.lanes[2].root->GetTransform().Find("Floor");
    const float rest = stack.lanes[2].skittles.back()->Position().y;
    floor.SetLocalPosition(floor.LocalPosition() + Vector3{0, -1, 0});
    h.Steps(80);
    EXPECT_NEAR(stack.lanes[2].skittles.back()->Position().y, rest - 1.0f, 0.05f);
    EXPECT_TRUE(followed(stack.lanes[2]));
    h.Steps(100);
    EXPECT_TRUE(stack.lanes[2].skittles.back()->IsSleeping());
    EXPECT_EQ(stage.ActiveBodies(), awake());
}
