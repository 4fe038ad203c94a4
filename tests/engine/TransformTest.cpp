/*
 * Builds small object trees in the fixture's scene and checks how transforms behave in them. Local
 * values are combined with those of the parents to give world values, and changing the parent
 * keeps either the one or the other. The tests also cover move notifications from ancestors,
 * sibling order, lookup by name and path, and building trees from a template. Objects are created
 * through the scene and held by reference, so the tests own none of them.
 */
#include <functional>
#include <stdexcept>

#include "EngineFixture.h"
#include "engine/Scene.h"
#include "engine/Template.h"

namespace EngineTest {
namespace {

using TransformTest = EngineFixture;
using Engine::Vector2;
using Engine::Vector3;

// Rotation goes through floating-point trigonometry, so positions are compared with a small
// tolerance.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    auto& parent = Sc().CreateObject("Parent").GetTransform();
    auto& child = Sc().CreateObject("Child", &parent).GetTransform();
    parent.SetLocalPosition({10, 20, 1});
    parent.SetLocalRotation(90);
    parent.SetLocalScale({2, 3});
    child.SetLocalPosition({1, 1, 2});
    child.SetLocalRotation(30);
    child.SetLocalScale({0.5f, 2});

    // Scale comes first, then rotation, then translation: (1, 1) becomes (2, 3), a quarter turn
    // makes it (-3, 2), and adding (10, 20) gives (7, 22). The z values are simply added, 1 + 2.
    ExpectNear(child.Position(), {10 - 3, 20 + 2, 3}); // scaled (2, 3), turned a quarter
    EXPECT_FLOAT_EQ(child.Rotation(), 120);
    // Multiplied per axis: 2 * 0.5 and 3 * 2.
    EXPECT_EQ(child.LossyScale(), (Vector2{1, 6}));
    ExpectNear(child.InverseTransformPoint(child.TransformPoint({4, -5, 0})), {4, -5, 0});

    child.SetPosition({0, 0, 0});
    ExpectNear(child.Position(), {0, 0, 0});
    child.SetRotation(45);
    // A world rotation is stored relative to the parent: 45 - 90 gives -45.
    EXPECT_FLOAT_EQ(child.LocalRotation(), -45);
}

TEST_F(TransformTest, ReparentingKeepsLocalOrWorldValues) {
    auto& a = Sc().CreateObject("A").GetTransform();
    auto& b = Sc().CreateObject("B").GetTransform();
    auto& item = Sc().CreateObject("Item", &a).GetTransform();
    a.SetLocalPosition({100, 0, 0});
    b.SetLocalPosition({0, 50, 0});
    b.SetLocalRotation(180);
    b.SetLocalScale({2, 2});
    item.SetLocalPosition({5, 5, 0});

    // To stay at (105, 5) under the new parent, the local position has to change. Relative to B
    // the offset is (105, -45), turning it back by 180 degrees gives (-105, 45), and dividing by
    // the scale of 2 gives (-52.5, 22.5).
    item.SetParent(&b, true);
    ExpectNear(item.Position(), {105, 5, 0});
    EXPECT_NEAR(item.Rotation(), 0, 1e-4f);
    EXPECT_EQ(item.LossyScale(), (Vector2{1, 1}));

    const Vector3 local = item.LocalPosition();
    item.SetParent(&a); // keeps the local values: the world position moves with the new parent
    EXPECT_EQ(item.LocalPosition(), local);
    // A has no rotation or scale, so its position is just added: 100 - 52.5 gives x = 47.5.
    ExpectNear(item.Position(), Vector3{100, 0, 0} + local);
    // The item is a child of A here, so this would close a loop in the tree. Making a transform
    // its own parent is refused as well.
    EXPECT_THROW(a.SetParent(&item), std::invalid_argument);
    EXPECT_THROW(a.SetParent(&a), std::invalid_argument);
}

// Counts the moves it hears of.
struct MoveCounter : Engine::TransformWatcher {
    int moves = 0;
    void TransformMoved() override { ++moves; }
};

TEST_F(TransformTest, WatchersHearOfMovesOfTheirTransformAndEveryOneAbove) {
    auto& top = Sc().CreateObject("Top").GetTransform();
    auto& mid = Sc().CreateObject("Mid", &top).GetTransform();
    auto& low = Sc().CreateObject("Low", &mid).GetTransform();
    auto& elsewhere = Sc().CreateObject("Elsewhere").GetTransform();
    MoveCounter watcher, second;
    low.AddWatcher(watcher);
    low.AddWatcher(second);
    struct Case {
        const char* what;
        std::function<void()> move;
        bool heard;
    };
    // The order matters, since each case works on the tree that the earlier ones left. After
    // "reparented, keeping world values", for instance, Top is no longer above Low and its moves
    // must go unheard.
    const Case cases[] = {
        {"own position",
         [&] {
             low.SetLocalPosition({1, 0, 0});
         },
         true},
        {"own world rotation", [&] { low.SetRotation(30); }, true},
        {"grandparent scale",
         [&] {
             top.SetLocalScale({2, 2});
         },
         true},
        {"parent world position",
         [&] {
             mid.SetPosition({3, 3, 0});
         },
         true},
        {"an unrelated transform",
         [&] {
             elsewhere.SetLocalPosition({9, 9, 0});
         },
         false},
        {"reparented, keeping world values", [&] { mid.SetParent(&elsewhere, true); }, true},
        {"new ancestor moved", [&] { elsewhere.SetLocalRotation(45); }, true},
        {"old ancestor moved",
         [&] {
             top.SetLocalPosition({5, 0, 0});
         },
         false},
        {"reparented to the root", [&] { mid.SetParent(nullptr); }, true},
        {"former ancestor moved",
         [&] {
             elsewhere.SetLocalPosition({0, 1, 0});
         },
         false},
    };
    for (const Case& c : cases) {
        const int before = watcher.moves, beforeSecond = second.moves;
        c.move();
        // Asks only whether at least one call arrived. One change may notify a watcher more than
        // once.
        EXPECT_EQ(watcher.moves > before, c.heard) << c.what;
        EXPECT_EQ(second.moves > beforeSecond, c.heard) << c.what;
    }
    low.RemoveWatcher(watcher);
    mid.SetLocalPosition({7, 7, 0});
    const int removed = watcher.moves;
    // The second watcher goes only after another move, so one watcher is removed while the other
    // is still registered.
    low.RemoveWatcher(second);
    mid.SetLocalPosition({8, 8, 0});
    EXPECT_EQ(watcher.moves, removed);
    EXPECT_GT(second.moves, 0);
    // Nothing watched below any more: the ancestors pay nothing for a move.
    const int last = second.moves;
    top.SetLocalPosition({0, 0, 0});
    mid.SetLocalPosition({0, 0, 0});
    EXPECT_EQ(second.moves, last);
}

TEST_F(TransformTest, SiblingOrderAndPaths) {
    auto& root = Sc().CreateObject("Preset").GetTransform();
    auto& floor = Sc().CreateObject("Floor", &root).GetTransform();
    auto& wall = Sc().CreateObject("Wall", &root).GetTransform();
    auto& lamp = Sc().CreateObject("Lamp", &root).GetTransform();
    // The children go from Floor, Wall, Lamp to Wall, Lamp, Floor.
    floor.SetAsLastSibling();
    EXPECT_EQ(&root.GetChild(0), &wall);
    EXPECT_EQ(&root.GetChild(2), &floor);
    lamp.SetAsFirstSibling();
    EXPECT_EQ(lamp.GetSiblingIndex(), 0);
    // An index past the end is clamped to the last place, here 2, and the order becomes Lamp,
    // Floor, Wall. `GetChild` does not clamp and throws instead.
    wall.SetSiblingIndex(99);
    EXPECT_EQ(wall.GetSiblingIndex(), 2);
    EXPECT_THROW(root.GetChild(3), std::out_of_range);

    auto& tile = Sc().CreateObject("Tile", &floor).GetTransform();
    EXPECT_EQ(root.Find("Floor/Tile"), &tile);
    EXPECT_EQ(root.Find("Floor/Nope"), nullptr);
    EXPECT_EQ(Sc().FindPath("Preset/Floor/Tile"), &tile.Object());
    EXPECT_EQ(Sc().Find("Tile"), &tile.Object());

    floor.Object().SetActive(false); // scene searches see active objects only; Transform::Find sees all
    // Tile itself was not switched off. An inactive parent is enough to hide it from the scene's
    // searches, unless the second argument asks for inactive objects too.
    EXPECT_EQ(Sc().FindPath("Preset/Floor/Tile"), nullptr);
    EXPECT_EQ(Sc().FindPath("Preset/Floor/Tile", true), &tile.Object());
    EXPECT_EQ(Sc().Find("Tile"), nullptr);
    EXPECT_EQ(root.Find("Floor/Tile"), &tile);

    Sc().CreateObject("Second");
    ASSERT_EQ(Sc().Roots().size(), 2u);
    // Objects without a parent have an order among themselves too, so Preset moves behind Second.
    root.SetAsLastSibling();
    EXPECT_EQ(&Sc().Roots()[1]->Object(), &root.Object());
}

TEST_F(TransformTest, FindPrefersShallowerObjects) {
    auto& a = Sc().CreateObject("A");
    auto& deep = Sc().CreateObject("Target", &a.GetTransform());
    auto& shallow = Sc().CreateObject("Target");
    // The deeper object was created first, so depth decides and not age.
    EXPECT_EQ(Sc().Find("Target"), &shallow);
    Sc().Destroy(shallow);
    // The search is repeated after a frame has run, by which time the destroyed object must be out
    // of the way. A step of zero length is enough.
    Rt().Step(0.0f);
    EXPECT_EQ(Sc().Find("Target"), &deep);
}

TEST_F(TransformTest, TemplateBuildsATreeUnderAParent) {
    // A template is a callable that builds its objects under the given parent and returns the
    // topmost one, which `Instantiate` hands back to the caller.
    const Engine::Template skittle = [](Engine::Scene& scene,
                                        Engine::Transform* parent) -> Engine::SceneObject& {
        auto& root = scene.CreateObject("Skittle", parent);
        scene.CreateObject("Shadow", &root.GetTransform());
        return root;
    };
    auto& lane = Sc().CreateObject("Lane");
    auto& one = Engine::Instantiate(skittle, Sc(), &lane.GetTransform());
    Engine::Instantiate(skittle, Sc(), &lane.GetTransform());
    EXPECT_EQ(lane.GetTransform().ChildCount(), 2);
    EXPECT_EQ(one.GetTransform().Find("Shadow")->Object().Name(), "Shadow");
    // Lane, plus a Skittle and a Shadow for each of the two instances.
    EXPECT_EQ(Sc().ObjectCount(), 5u);
}

TEST_F(TransformTest, LayerAndTag) {
    auto& o = Sc().CreateObject("O");
    EXPECT_EQ(o.Tag(), "Untagged");
    o.SetTag("Ball");
    EXPECT_TRUE(o.CompareTag("Ball"));
    // 31 is the highest layer accepted. The values just outside the range, 32 and -1, throw.
    o.SetLayer(31);
    EXPECT_EQ(o.Layer(), 31);
    EXPECT_THROW(o.SetLayer(32), std::out_of_range);
    EXPECT_THROW(o.SetLayer(-1), std::out_of_range);
}

} // namespace
} // namespace EngineTest
