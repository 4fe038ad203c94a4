/*
 * Makes one template per bowler: a scaled root with three pose sets, an animator, and the ball
 * machine beside it. The root animator's clips carry only timed events, which BallThrowHelper
 * receives to show a pose set or to release the ball; the pictures change in the pose sets' own
 * clips. The machine has a second animator, whose Show clip squashes the body and fires the events
 * that BallGeneratorHelper handles. The last character hands its poses to HumanSkilletHelper
 * instead of BallThrowHelper.
 */
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/art/ArtCatalog.h"
#include "game/scene/GameTemplates.h"
#include "game/scene/GameTuning.h"
#include "game/scene/SceneParts.h"
#include "gameplay/Ball.h"
#include "gameplay/BallGeneratorHelper.h"
#include "gameplay/BallThrowHelper.h"
#include "gameplay/HumanSkilletHelper.h"

namespace ProjectApp::GameTemplates {

using namespace SceneParts;
using Engine::AnimationClip;
using Engine::AnimProperty;

namespace {

constexpr int SimpleThrower = ArtCatalog::kThrowerCount - 1;

// A pose set: one picture swapped through the character's frames.
Engine::PoseAnimator& Pose(Engine::Scene& scene, Engine::Transform& parent, const std::string& name,
                           const std::string& prefix, const std::vector<std::string>& frames, float length,
                           bool loop) {
    Engine::SceneObject& o = Child(scene, name, &parent);
    // The list of frames must not be empty, since the first one is the picture the sprite starts
    // with.
    AddSprite(o, prefix + frames.front(), "Default", Tuning::ThrowerOrder);
    auto& pose = o.AddComponent<Engine::PoseAnimator>();
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    std::vector<Engine::Keyframe> keys;
    std::vector<Engine::SpritePtr> sprites;
    // Frames are spaced evenly: frame i starts at length * i / count, and its key value is the
    // index into sprites. Four frames start at 0, 1/4, 1/2 and 3/4 of the length, and the last one
    // holds to the end.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        keys.push_back(
            {length * static_cast<float>(i) / static_cast<float>(frames.size()), static_cast<float>(i)});
        sprites.push_back(Art(prefix + frames[i]));
    }
    clip->SpriteSwap("", keys, sprites);
    pose.AddAnimation(clip);
    pose.Play(name, loop);
    return pose;
}

Engine::Template Thrower(int index) {
    return [index](Engine::Scene& scene, Engine::Transform* parent) -> Engine::SceneObject& {
        const std::string prefix = "thrower/" + std::to_string(index) + "/";
        Engine::SceneObject& root =
            Child(scene, "thrower_" + std::to_string(index), parent, {Tuning::ThrowerX, Tuning::FloorTop, 0});
        root.GetTransform().SetLocalScale({Tuning::ThrowerScale, Tuning::ThrowerScale});
        Engine::Transform& t = root.GetTransform();

        // The last character is the simpler kind: its poses loop on their own and only swap.
        const bool simple = index == SimpleThrower;
        // The simple character gets this helper as well, though without poses: it passes the
        // ThrowFromHand and EndThrowing events on to the lane.
        auto& helper = root.AddComponent<BallThrowHelper>();
        Engine::PoseAnimator& idlePose =
            Pose(scene, t, "Idle", prefix, {"idle_0", "idle_1"}, Tuning::IdleTime, true);
        // The factor 1.5 ties the picture to the release. Three frames over 1.5 * ReleaseAt start
        // at 0, half of ReleaseAt and ReleaseAt, so throw_2 appears just as the ThrowFromHand
        // event fires. Changing the number of frames means changing the factor.
        Engine::PoseAnimator& tossPose = Pose(scene, t, "Throw", prefix, {"throw_0", "throw_1", "throw_2"},
                                              Tuning::ReleaseAt * 1.5f, simple);
        Engine::PoseAnimator& winPose =
            Pose(scene, t, "Win", prefix, {"win_0", "win_1", "win_0", "win_1"}, Tuning::WinTime, simple);
        // The idle pose is the one seen at the start, so the other two begin hidden.
        tossPose.Hide();
        winPose.Hide();
        if (simple) {
            auto& skillet = root.AddComponent<HumanSkilletHelper>();
            skillet.IdleAnimation = &idlePose;
            skillet.ThrowAnimation = &tossPose;
            skillet.WinAnimation = &winPose;
        } else {
            helper.IdleAnimation = &idlePose;
            helper.ThrowAnimation = &tossPose;
            helper.WinAnimation = &winPose;
            // These must match the clip names given to Pose above, because PlayThrow and PlayWin
            // look the clips up by them.
            helper.ThrowAnimations = {"Throw"};
            helper.WinAnimations = {"Win"};
        }

        auto& animator = root.AddComponent<Engine::Animator>();
        auto idle = std::make_shared<AnimationClip>("Idle", Tuning::IdleTime, true);
        idle->Event(0, "PlayIdle");
        animator.AddState("Idle", idle);
        auto win = std::make_shared<AnimationClip>("Win", Tuning::WinTime);
        win->Event(0, "PlayWin");
        animator.AddState("Win", win);
        animator.AddTransition("Win", "", "Idle");
        auto toss = std::make_shared<AnimationClip>("Throw", Tuning::ThrowTime);
        // One throw runs in this order: show the pose, let go of the ball, return to idle.
        // ReleaseAt has to lie between 0 and ThrowTime to keep it.
        toss->Event(0, "PlayThrow")
            .Event(Tuning::ReleaseAt, "ThrowFromHand")
            .Event(Tuning::ThrowTime, "EndThrowing");
        // The state names count from 1, and all of them share one clip, so a change to its events
        // reaches every LevelN_Throw state.
        for (int k = 1; k <= ArtCatalog::kThrowerCount; ++k)
            animator.AddState("Level" + std::to_string(k) + "_Throw", toss);
        animator.SetDefaultState("Idle");

        // The ball machine the balls come out of, beside the thrower.
        Engine::SceneObject& machine = Child(scene, "BallPoint", &t, {Tuning::BallMachineX, 0, 0});
        AddSprite(Child(scene, "Body", &machine.GetTransform()), "lane/ball_machine", "Default",
                  Tuning::MachineOrder);
        machine.AddComponent<BallGeneratorHelper>();
        auto& show = machine.AddComponent<Engine::Animator>();
        auto clip = std::make_shared<AnimationClip>("Show", Tuning::MachineShowTime);
        // The path "Body" is the name of the child made above. The body squashes to 0.86,
        // overshoots to 1.08 and settles at 1 after half a second.
        clip->Curve("Body", AnimProperty::ScaleY, {{0, 1}, {0.15f, 0.86f}, {0.35f, 1.08f}, {0.5f, 1}});
        clip->Event(Tuning::ExtractAt, "ExtractSkittles").Event(Tuning::MachineShowTime, "LaunchBall");
        show.AddState("Show", clip);
        // Cancels the scales above and below Point: an object under it with scale HandScale ends
        // up at ThrowerScale * inverse * HandScale = 1 relative to the root's parent. With a
        // ThrowerScale of 0.5 and the HandScale of 4, inverse is 0.5, and 0.5 * 0.5 * 4 is 1.
        const float inverse = 1.0f / (Tuning::ThrowerScale * Ball::HandScale);
        // The root's scale multiplies this height again, so it is divided out first to leave Point
        // at BallCentreHeight above the root.
        Engine::SceneObject& point = Child(scene, "Point", &machine.GetTransform(),
                                           {0, Tuning::BallCentreHeight / Tuning::ThrowerScale, 0});
        point.GetTransform().SetLocalScale({inverse, inverse});
        return root;
    };
}

} // namespace

// The position in the list is the thrower index, which also selects the art folder.
std::vector<Engine::Template> Throwers() {
    std::vector<Engine::Template> list;
    for (int i = 0; i < ArtCatalog::kThrowerCount; ++i)
        list.push_back(Thrower(i));
    return list;
}

} // namespace ProjectApp::GameTemplates
