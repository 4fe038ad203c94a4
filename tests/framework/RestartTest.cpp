/*
 * Checks the order of teardown and rebuild in an application restart. Witness components sit on a
 * level object and on the singleton root, and their OnDestroy notes what still exists at that
 * moment. The test starts the game, restarts it, steps some frames and then reads the notes.
 */
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "engine/Component.h"
#include "framework/launch/App.h"
#include "framework/launch/AppObjConst.h"
#include "framework/module/GlobalMgr.h"
#include "game/MainLauncher.h"

using namespace FrameworkTest;

namespace {

// Notes what a restart has already torn down when this object's OnDestroy runs.
struct DestroyWitness : Engine::Component {
    // OnDestroy writes through these three pointers without a check, so they must be set after
    // AddComponent and their targets must outlive the object.
    bool* destroyed = nullptr;
    bool* managersOpen = nullptr;
    bool* ownSingletonsCurrent = nullptr;
    void OnDestroy() override {
        *destroyed = true;
        *managersOpen = Quillon::GlobalMgr::HasInstance();
        *ownSingletonsCurrent = Quillon::AppObjConst::EngineSingletonGo.get() == &GameObject();
    }
};

class RestartTest : public FrameworkFixture {};

TEST_F(RestartTest, ManagersCloseAfterTheClearedObjectsAreGoneAndTheNewSingletonsComeAfterTheOld) {
    WriteLaunchAssets();
    UsePackagedTables();
    ProjectApp::MainLauncher::Main();

    struct Seen {
        bool destroyed = false, managersOpen = false, ownSingletonsCurrent = false;
    } level, singletons;
    auto& levelWitness = Sc().CreateObject("Level").AddComponent<DestroyWitness>();
    levelWitness.destroyed = &level.destroyed;
    levelWitness.managersOpen = &level.managersOpen;
    levelWitness.ownSingletonsCurrent = &level.ownSingletonsCurrent;
    // Placed on the singleton root itself, because OnDestroy compares its own object with the
    // current root. They match just as long as no new root has replaced it.
    auto& singletonWitness = Quillon::AppObjConst::EngineSingletonGo->AddComponent<DestroyWitness>();
    singletonWitness.destroyed = &singletons.destroyed;
    singletonWitness.managersOpen = &singletons.managersOpen;
    singletonWitness.ownSingletonsCurrent = &singletons.ownSingletonsCurrent;

    Quillon::App::Restart();
    Step(4);

    // Checked first, since managersOpen also reads false when OnDestroy has not run.
    ASSERT_TRUE(level.destroyed);
    EXPECT_TRUE(level.managersOpen) << "the managers closed before the level's OnDestroy";
    ASSERT_TRUE(singletons.destroyed);
    EXPECT_TRUE(singletons.ownSingletonsCurrent) << "the new singletons were made before the old ones went";
    EXPECT_TRUE(Quillon::GlobalMgr::HasInstance());
    // One start from Main and one from the restart.
    EXPECT_EQ(log_.Count(Engine::LogLevel::Log, "[GlobalMgr]StartUp End"), 2);
}

} // namespace
