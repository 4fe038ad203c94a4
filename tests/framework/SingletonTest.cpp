/*
 * Checks how component singletons are created, placed in the scene, replaced and ended. Two of the
 * kinds create their object on the first Instance() call and hang it under the engine singleton
 * root if there is one, while the third just remembers a component that a scene added. The tests
 * differ mainly in whether that root exists first.
 */
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "framework/module/BaseMonoMgr.h"
#include "framework/module/SingletonMono.h"
#include "framework/module/SingletonMonoSimple.h"

using namespace FrameworkTest;

namespace {

class Plain : public Quillon::SingletonMono<Plain> {
public:
    static constexpr const char* TypeName = "Plain";
    // Counts New() calls on this object. A replacement starts from zero, so one call each is
    // expected for the first and the second instance.
    int news = 0;
    void New() override { ++news; }
};

class SomeMgr : public Quillon::BaseMonoMgr<SomeMgr> {
public:
    static constexpr const char* TypeName = "SomeMgr";
};

// Quits in its own class only, so the flag leaves the other tests alone.
class Quitter : public Quillon::SingletonMono<Quitter> {
public:
    static constexpr const char* TypeName = "Quitter";
};

class Placed : public Quillon::SingletonMonoSimple<Placed> {};

class SingletonTest : public FrameworkFixture {
protected:
    Engine::SceneObject& MakeSingletonRoot() {
        Engine::SceneObject& root = Sc().CreateObject("[EngineSingleton]");
        // Placement goes through this handle, so the root must be made before the first Instance()
        // call.
        Quillon::AppObjConst::EngineSingletonGo = root.GetHandle();
        return root;
    }
};

TEST_F(SingletonTest, SameInstanceUntilDestroyedThenANewOne) {
    Plain* first = Plain::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->news, 1);
    EXPECT_EQ(Plain::Instance(), first);
    EXPECT_EQ(first->GameObject().Name(), "Plain");
    EXPECT_EQ(first->GetTransform().Parent(), nullptr); // no "[EngineSingleton]": stays a root

    Engine::Destroy(first->GameObject());
    Step();
    Plain* second = Plain::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->news, 1);
}

TEST_F(SingletonTest, PlacementUnderEngineSingleton) {
    Engine::SceneObject& root = MakeSingletonRoot();
    Plain* plain = Plain::Instance();
    SomeMgr* mgr = SomeMgr::Instance();
    EXPECT_EQ(plain->GetTransform().Parent(), &root.GetTransform());
    // The test does not create this node. It appears when the manager is placed, and ManagerGo
    // then refers to it.
    Engine::Transform* managers = root.GetTransform().Find("[Manager]");
    ASSERT_NE(managers, nullptr);
    EXPECT_EQ(mgr->GetTransform().Parent(), managers);
    EXPECT_EQ(Quillon::AppObjConst::ManagerGo.get(), &managers->Object());
}

TEST_F(SingletonTest, ScenePlacedSingletonOnlyRemembersItself) {
    // Null here shows that this kind does not create itself on demand.
    EXPECT_EQ(Placed::Instance(), nullptr);
    Engine::SceneObject& object = Sc().CreateObject("Hud");
    Placed& placed = object.AddComponent<Placed>();
    EXPECT_EQ(Placed::Instance(), &placed);
    Engine::Destroy(object);
    Step();
    EXPECT_EQ(Placed::Instance(), nullptr);
}

TEST_F(SingletonTest, NoneAfterQuit) {
    Quitter* q = Quitter::Instance();
    ASSERT_NE(q, nullptr);
    // A handle can be asked whether its object is alive after destruction, which the raw pointer q
    // cannot.
    Engine::Handle<Engine::SceneObject> object = q->GameObject().GetHandle();
    Rt().GetApplication().RaiseQuit();
    Step();
    EXPECT_FALSE(object.alive());
    EXPECT_EQ(Quitter::Instance(), nullptr);
    // The flag is static and outlasts the test. Left set, it would make the first Instance() call
    // return null if this test ran again in the same process.
    Quitter::IsAppQuit = false;
}

} // namespace
