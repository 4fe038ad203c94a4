/*
 * Pins down when component hooks run, in what order, and when objects really go away. Most tests
 * attach Recorder components that write hook names into the fixture's journal, step the runtime
 * and compare the journal with an exact list. Awake and OnEnable run inside the call that adds or
 * activates a component, while Start waits for a step. Destruction is requested at once but
 * carried out at the end of a later step.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "Recorder.h"
#include "engine/Scene.h"

namespace EngineTest {
namespace {

using LifecycleTest = EngineFixture;
using Engine::Handle;
using Engine::SceneObject;

TEST_F(LifecycleTest, HooksRunInLifecycleOrder) {
    Journal& j = journal_;
    auto& obj = Sc().CreateObject("A");
    auto& rec = obj.AddComponent<Recorder>(j, "a");
    // No step has run yet, so both entries come from AddComponent itself.
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));

    j.clear();
    Rt().Step(0.02f);
    EXPECT_EQ(j, (Journal{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    j.clear();
    rec.SetEnabled(false);
    Rt().Step(0.02f);
    rec.SetEnabled(true);
    EXPECT_EQ(j, (Journal{"a.OnDisable", "a.OnEnable"}));

    j.clear();
    Sc().Destroy(obj);
    EXPECT_TRUE(obj.GetHandle().alive());
    Rt().Step(0.02f);
    // The object gets one more complete frame after Destroy, and its teardown hooks follow
    // LateUpdate.
    EXPECT_EQ(j, (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeAndStartUntilActivated) {
    Journal& j = journal_;
    auto& parent = Sc().CreateObject("Parent");
    parent.SetActive(false);
    auto& child = Sc().CreateObject("Child", &parent.GetTransform());
    auto& rec = child.AddComponent<Recorder>(j, "c");
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    Steps(2);
    // The child is active itself, but its parent is not, so not even Awake has run after two
    // frames.
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(rec.IsActiveAndEnabled());

    parent.SetActive(true);
    EXPECT_EQ(j, (Journal{"c.Awake", "c.OnEnable"}));
    j.clear();
    parent.SetActive(false);
    parent.SetActive(true);
    Rt().Step(0.02f);
    // Switching off and on again repeats OnDisable and OnEnable but not Awake. Start had not run
    // before the switch and runs once, in the first step.
    EXPECT_EQ(j,
              (Journal{"c.OnDisable", "c.OnEnable", "c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    Journal& j = journal_;
    auto& a = Sc().CreateObject("A").AddComponent<Recorder>(j, "a");
    bool added = false;
    // Creates "b" in the middle of a's Update; the flag keeps later frames from adding more. "b"
    // wakes at once, inside that Update, but gets no LateUpdate in the same frame.
    a.onUpdate = [&] {
        if (!added) Sc().CreateObject("B").AddComponent<Recorder>(j, "b");
        added = true;
    };
    Rt().Step(0.01f); // no physics step this frame
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake", "b.OnEnable",
                          "a.LateUpdate"}));
    j.clear();
    Rt().Step(0.01f);
    // "b" starts before the other hooks of this frame. The two steps of 0.01 s add up to one
    // physics step of 0.02 s, which is why FixedUpdate shows up here and not in the first frame.
    EXPECT_EQ(j, (Journal{"b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
                          "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsUpdateInCreationOrderAcrossObjects) {
    Journal& j = journal_;
    auto& root = Sc().CreateObject("Root");
    auto& later = Sc().CreateObject("Later");
    root.AddComponent<Ticker>(j, "1");
    later.AddComponent<Ticker>(j, "2");
    Sc().CreateObject("Child", &root.GetTransform()).AddComponent<Ticker>(j, "3");
    root.AddComponent<Ticker>(j, "4");
    Rt().Step(0.02f);
    // The order is that in which the components were added, not the order of the tree: "4" sits on
    // Root and still runs last, after the child's "3".
    EXPECT_EQ(j, (Journal{"1", "2", "3", "4"}));
}

// Throws from the one hook whose name it was given and does nothing in the others, so a single
// class covers the four cases.
class Thrower : public Engine::Component {
public:
    explicit Thrower(const char* where) : where_(where) {}
    void Awake() override { Throw("Awake"); }
    void Start() override { Throw("Start"); }
    void Update() override { Throw("Update"); }
    void OnMessage(const std::string&, const std::any&) override { Throw("OnMessage"); }

private:
    void Throw(const char* hook) {
        if (std::string(hook) == where_) throw std::runtime_error(std::string("boom in ") + hook);
    }
    std::string where_;
};

// The thrower is added before the recorder, so its hook fails first and the recorder's complete
// journal shows that the failure stopped neither the frame nor the message.
TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheNextComponentRuns) {
    for (const char* hook : {"Awake", "Start", "Update", "OnMessage"}) {
        SCOPED_TRACE(hook);
        Journal& j = journal_;
        j.clear();
        auto& obj = Sc().CreateObject(hook);
        obj.AddComponent<Thrower>(hook);
        obj.AddComponent<Recorder>(j, "next");
        Rt().Step(0.02f);
        obj.SendMessage("Ping");
        EXPECT_EQ(j, (Journal{"next.Awake", "next.OnEnable", "next.Start", "next.FixedUpdate", "next.Update",
                              "next.LateUpdate", "next.OnMessage:Ping"}));
        const auto ex = Logged(Engine::LogLevel::Exception);
        ASSERT_FALSE(ex.empty());
        EXPECT_EQ(ex.back().text, std::string("boom in ") + hook);
        EXPECT_NE(ex.back().stackTrace.find(std::string("Thrower.") + hook), std::string::npos);
        Sc().Destroy(obj);
        // Carries out the Destroy, so the object of this round is gone before the next. The
        // teardown entries it writes are dropped by the `clear` at the top of the loop.
        Rt().Step(0.0f);
    }
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAfterDelay) {
    Journal& j = journal_;
    auto& obj = Sc().CreateObject("Doomed");
    auto& rec = obj.AddComponent<Recorder>(j, "d");
    Handle<SceneObject> handle = obj.GetHandle();
    Handle<Recorder> recHandle(rec);
    // The delay of 0.1 s is game time. Four steps of 0.02 s reach 0.08 s, ten steps at time scale
    // 0 add nothing, and the next step reaches 0.1 s and removes the object when it ends.
    Sc().Destroy(obj, 0.1f);
    Steps(4, 0.02f); // 0.08 s of game time
    EXPECT_TRUE(handle.alive());

    T().timeScale = 0.0f; // the delay counts game time
    Steps(10, 0.02f);
    EXPECT_TRUE(handle.alive());

    T().timeScale = 1.0f;
    bool aliveInLateUpdate = false;
    // Runs during Update, and so shows that the object lives through the frame in which its delay
    // ends.
    rec.onUpdate = [&] { aliveInLateUpdate = handle.alive(); };
    Rt().Step(0.02f);
    EXPECT_TRUE(aliveInLateUpdate);
    EXPECT_FALSE(handle.alive());
    EXPECT_FALSE(recHandle.alive());
    // On a dead handle `get()` gives null, while `->` and `*` throw. Use `get()` or `alive()`
    // where the target may be gone.
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_THROW((void)handle->Name(), Engine::DeadHandleError);
    EXPECT_THROW((void)*recHandle, Engine::DeadHandleError);
    EXPECT_EQ(Sc().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsSubtreeDisablingFirst) {
    Journal& j = journal_;
    auto& parent = Sc().CreateObject("P");
    auto& child = Sc().CreateObject("C", &parent.GetTransform());
    auto& grandchild = Sc().CreateObject("G", &child.GetTransform());
    auto& keep = Sc().CreateObject("K");
    parent.AddComponent<Recorder>(j, "p");
    grandchild.AddComponent<Recorder>(j, "g");
    Handle<SceneObject> g = grandchild.GetHandle();
    Rt().Step(0.02f);
    j.clear();
    Sc().Destroy(parent);
    Sc().Destroy(child); // already covered by the parent: harmless
    Rt().Step(0.0f);
    // The whole subtree is disabled before the first OnDestroy, parent before grandchild in both
    // passes. The second Destroy adds no entries. The step of 0 s brings no FixedUpdate.
    EXPECT_EQ(j, (Journal{"p.Update", "g.Update", "p.LateUpdate", "g.LateUpdate", "p.OnDisable",
                          "g.OnDisable", "p.OnDestroy", "g.OnDestroy"}));
    EXPECT_FALSE(g.alive());
    EXPECT_EQ(Sc().ObjectCount(), 1u);
    ASSERT_EQ(Sc().Roots().size(), 1u);
    EXPECT_EQ(Sc().Roots()[0], &keep.GetTransform());
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    Journal& j = journal_;
    auto& obj = Sc().CreateObject("O");
    auto& a = obj.AddComponent<Recorder>(j, "a");
    obj.AddComponent<Recorder>(j, "b");
    Rt().Step(0.02f);
    j.clear();
    Sc().Destroy(a);
    Rt().Step(0.0f);
    Rt().Step(0.0f);
    // "a" still takes part in the frame in which it is destroyed; the second step shows "b" alone.
    EXPECT_EQ(j, (Journal{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable",
                          "a.OnDestroy", "b.Update", "b.LateUpdate"}));
    EXPECT_EQ(obj.ComponentCount(), 1u);
}

TEST_F(LifecycleTest, HookMayDestroyDuringTeardownAndCreatingUnderADyingObjectFails) {
    // Tries to add a child to its own object while that object is being destroyed. CreateObject
    // throws, the exception is logged once like one from other hooks, and no object is left over.
    struct Spawner : Engine::Component {
        void OnDestroy() override { GetScene().CreateObject("Orphan", &GetTransform()); }
    };
    auto& obj = Sc().CreateObject("Dying");
    obj.AddComponent<Spawner>();
    Sc().Destroy(obj);
    Rt().Step(0.0f);
    EXPECT_EQ(Sc().ObjectCount(), 0u);
    EXPECT_EQ(Logged(Engine::LogLevel::Exception).size(), 1u);
}

class Marker : public Engine::Component {};
// Derives from Marker, so that a lookup by the base type has to find it too.
class Special : public Marker {};

TEST_F(LifecycleTest, ComponentLookupsFollowTheHierarchy) {
    auto& root = Sc().CreateObject("Root");
    auto& mid = Sc().CreateObject("Mid", &root.GetTransform());
    auto& leaf = Sc().CreateObject("Leaf", &mid.GetTransform());
    auto& rootMarker = root.AddComponent<Marker>();
    auto& leafSpecial = leaf.AddComponent<Special>();
    EXPECT_EQ(leaf.GetComponent<Marker>(), &leafSpecial);
    EXPECT_EQ(mid.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(mid.GetComponentInParent<Marker>(), &rootMarker);
    // The search upwards begins at the object itself, so a component can find itself; `mid` has no
    // Marker and gets the one from Root.
    EXPECT_EQ(leafSpecial.GetComponentInParent<Special>(), &leafSpecial);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{&rootMarker, &leafSpecial}));

    mid.SetActive(false);
    // An inactive object hides its whole subtree from the search: the leaf is active itself but
    // lies under `mid`. Passing true includes it again.
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{&rootMarker}));
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{&rootMarker, &leafSpecial}));
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &rootMarker); // inactive ones are passed over
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(true), &leafSpecial);
}

TEST_F(LifecycleTest, ReloadDestroysAllButKeptTrees) {
    auto& kept = Sc().CreateObject("[Launcher]");
    auto& keptChild = Sc().CreateObject("Child", &kept.GetTransform());
    auto& gone = Sc().CreateObject("Level");
    Handle<SceneObject> goneHandle = gone.GetHandle();
    Sc().KeepAcrossLoads(keptChild); // keeps the whole root tree
    // Reload requests the destruction, and the handle stays alive until the next step ends. Root
    // and child are then the two objects left, though the child alone was marked.
    Sc().Reload();
    EXPECT_TRUE(goneHandle.alive());
    Rt().Step(0.0f);
    EXPECT_FALSE(goneHandle.alive());
    EXPECT_EQ(Sc().Find("Child"), &keptChild);
    EXPECT_EQ(Sc().ObjectCount(), 2u);
}

} // namespace
} // namespace EngineTest
