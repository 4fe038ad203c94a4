/*
 * Checks a dispatcher that takes payloads posted from any thread, queues them and hands them to
 * listeners on the main thread during the next frame. Step plays that frame. The instance is a
 * scene object, so it has to be created on the main thread before other threads can post through
 * it.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <thread>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/MainThread.h"
#include "framework/dispatcher/MainThreadDispatcher.h"

using namespace FrameworkTest;
using Quillon::MainThreadDispatcher;

namespace {

class MainThreadDispatcherTest : public FrameworkFixture {
protected:
    MainThreadDispatcherTest() { Quillon::Detail::BindMainThread(); }
    MainThreadDispatcher& D() { return *MainThreadDispatcher::Instance(); }
    // The listener keeps a reference to the caller's vector, so the vector must outlive the frames
    // in which posts are delivered.
    MainThreadDispatcher::OnEvent Recorder(std::vector<int>& out) {
        return MainThreadDispatcher::OnEvent::From([&out](const std::any& p) {
            out.push_back(std::any_cast<int>(p));
            EXPECT_TRUE(Quillon::Detail::OnMainThread());
        });
    }
};

TEST_F(MainThreadDispatcherTest, BackgroundPostsArriveNextFrameInOrder) {
    std::vector<int> seen;
    // This first use on the main thread also creates the dispatcher. Without it, Instance() on the
    // poster thread would return null.
    D().AddListener(1, Recorder(seen));
    std::thread poster([] {
        for (int i = 0; i < 100; ++i)
            MainThreadDispatcher::Instance()->Dispatch(1, std::any(i));
    });
    poster.join();
    EXPECT_TRUE(seen.empty());
    Step();
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(seen[i], i);
}

TEST_F(MainThreadDispatcherTest, PostWithoutListenerIsDropped) {
    std::vector<int> seen;
    D().Dispatch(2, std::any(7));
    // Added after the post but before the frame. Nothing arrives, so the drop is decided when
    // posting, not when delivering.
    D().AddListener(2, Recorder(seen));
    Step();
    EXPECT_TRUE(seen.empty());
}

TEST_F(MainThreadDispatcherTest, ListenerErrorEndsPassAndKeepsTheRestQueued) {
    std::vector<int> seen;
    D().AddListener(3, MainThreadDispatcher::OnEvent::From([&](const std::any& p) {
                        seen.push_back(std::any_cast<int>(p));
                        if (seen.size() == 1) throw std::runtime_error("first fails");
                    }));
    for (int i = 0; i < 3; ++i)
        D().Dispatch(3, std::any(i));
    Step(); // the engine logs the escaped error
    EXPECT_EQ(seen, std::vector<int>{0});
    // Three were posted and the first left the queue although its listener threw, so two wait for
    // the next frame.
    EXPECT_EQ(D().QueuedCount(), 2u);
    Step();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST_F(MainThreadDispatcherTest, LivesUnderDispatcherRootAndIsNotMadeOffTheMainThread) {
    Engine::SceneObject& singletons = Sc().CreateObject("[EngineSingleton]");
    Quillon::AppObjConst::EngineSingletonGo = singletons.GetHandle();
    MainThreadDispatcher* d = MainThreadDispatcher::Instance();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetTransform().Parent()->Object().Name(), "[Dispatcher]");
    EXPECT_EQ(Quillon::AppObjConst::DispatcherGo.get(), &d->GetTransform().Parent()->Object());

    // The dispatcher sits below this object and goes with it, so the thread finds no existing
    // instance.
    Engine::Destroy(singletons);
    Step();
    // A non-null start value, so the null checked below must come from Instance().
    MainThreadDispatcher* fromThread = reinterpret_cast<MainThreadDispatcher*>(1);
    std::thread([&] { fromThread = MainThreadDispatcher::Instance(); }).join();
    EXPECT_EQ(fromThread, nullptr);
}

} // namespace
