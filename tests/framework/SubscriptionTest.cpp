/*
 * Checks that a Subscription ties a listener's registration to the lifetime of its owner. The
 * plain dispatcher tests cover scope exit, moving, reassigning and repeated resets, counting calls
 * after each dispatch to see who is still registered. The later tests let a subscription outlive
 * its dispatcher, first a replaced singleton and then dispatchers that live on scene objects,
 * which need the fixture's runtime and its frame steps.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/MainThread.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/dispatcher/Dispatcher.h"
#include "framework/dispatcher/MainThreadDispatcher.h"
#include "framework/dispatcher/Subscription.h"
#include "net/WSNetDispatcher.h"
#include "net/protocol/LoginProto.h"

using namespace FrameworkTest;
using Quillon::Subscription;
using Quillon::Subscriptions;

namespace {

using D = Quillon::Dispatcher<unsigned>;

TEST(SubscriptionTest, EndingRemovesExactlyItsOwnListener) {
    std::vector<std::string> calls;
    D d;
    const auto listener = [&](const std::string& name) {
        // The name is captured by value because the listener outlives the factory's parameter;
        // calls is shared by reference.
        return D::OnEvent::From([&calls, name](const std::any&) { calls.push_back(name); });
    };
    const D::OnEvent kept = listener("kept");
    // Registered without a Subscription, so nothing but an explicit removal would end it; it shows
    // that the scope below takes away no more than its own two.
    d.AddListener(1, kept);
    {
        Subscriptions owned;
        owned += d.Subscribe(1, listener("normal"));
        owned += d.SubscribePriority(1, listener("priority"));
        d.Dispatch(1);
        // The priority listener comes first although it was added last; the other two keep the
        // order they were added in.
        EXPECT_EQ(calls, (std::vector<std::string>{"priority", "kept", "normal"}));
    }
    calls.clear();
    d.Dispatch(1);
    EXPECT_EQ(calls, std::vector<std::string>{"kept"});
}

TEST(SubscriptionTest, MovingHandsOverAndReassigningEndsThePrevious) {
    int first = 0, second = 0;
    D d;
    Subscription s = d.Subscribe(1, D::OnEvent::From([&](const std::any&) { ++first; }));
    // From here moved alone is responsible for the listener. The Reset on s must leave it
    // registered, which the first dispatch shows by raising first to 1.
    Subscription moved = std::move(s);
    // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from one owns nothing
    s.Reset();
    d.Dispatch(1);
    EXPECT_EQ(first, 1);
    // Assigning ends the registration moved already held, so the next dispatch raises second and
    // leaves first at 1.
    moved = d.Subscribe(1, D::OnEvent::From([&](const std::any&) { ++second; }));
    d.Dispatch(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    moved.Reset();
    // A second Reset finds nothing to end and has to be harmless.
    moved.Reset();
    d.Dispatch(1);
    EXPECT_EQ(second, 1);
}

TEST(SubscriptionTest, OutlivingTheDispatcherEndsQuietlyAndLeavesItsSuccessorAlone) {
    int calls = 0;
    const auto listener = Quillon::CtrlDispatcher::OnEvent::From([&](const std::any&) { ++calls; });
    Subscription s = Quillon::CtrlDispatcher::Instance().Subscribe(7, listener);
    Quillon::CtrlDispatcher::Instance().Dispose();
    Quillon::CtrlDispatcher::Instance().Dispose(); // retires the first instance for good
    // The same listener under the same id goes to the new instance. If s.Reset() acted on
    // whichever instance is current, it would remove this one and calls would stay at 0.
    Quillon::CtrlDispatcher::Instance().AddListener(7, listener);
    s.Reset();
    Quillon::CtrlDispatcher::Instance().Dispatch(7);
    EXPECT_EQ(calls, 1);
    // The dispatcher outlives this test, while the listener refers to the local calls, so it may
    // not stay registered.
    Quillon::CtrlDispatcher::Instance().Clear();
}

// The scene-object dispatchers: the subscription ends with its owner, and one that outlives the
// dispatcher's object (destroyed at a restart or quit) touches nothing.
class SceneDispatcherSubscriptionTest : public FrameworkFixture {
protected:
    SceneDispatcherSubscriptionTest() { Quillon::Detail::BindMainThread(); }
};

TEST_F(SceneDispatcherSubscriptionTest, EndsWithItsOwnerAndSurvivesTheDispatcherObject) {
    using Proto = ProjectApp::Protocol::BaseS2CJsonProto;
    int mainCalls = 0, netCalls = 0;
    // Holds what differs between the two dispatchers, so one loop can run the same checks on both.
    // The functions look the instance up when called, and object names its return type so that it
    // yields a reference to the live scene object.
    struct Case {
        const char* name;
        std::function<Subscription()> subscribe;
        std::function<void()> deliver;
        std::function<Engine::SceneObject&()> object;
        int* calls;
    };
    const std::vector<Case> cases = {
        {"main thread",
         [&] {
             return Quillon::MainThreadDispatcher::Instance()->Subscribe(
                 1, Quillon::MainThreadDispatcher::OnEvent::From([&](const std::any&) { ++mainCalls; }));
         },
         [] { Quillon::MainThreadDispatcher::Instance()->Dispatch(1); },
         []() -> Engine::SceneObject& { return Quillon::MainThreadDispatcher::Instance()->GameObject(); },
         &mainCalls},
        {"server messages",
         [&] {
             return Quillon::WSNetDispatcher::Instance()->Subscribe(
                 "S2C_heartbeat", Quillon::OnProtoMsgEvent::From([&](Proto&) { ++netCalls; }));
         },
         [] {
             Quillon::WSNetDispatcher::Instance()->Dispatch(
                 std::make_unique<ProjectApp::Protocol::S2C_heartbeat>());
         },
         []() -> Engine::SceneObject& { return Quillon::WSNetDispatcher::Instance()->GameObject(); },
         &netCalls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Subscription s = c.subscribe();
            c.deliver();
            // A frame passes before the count is read, which gives a queued event time to be
            // delivered.
            Step();
            EXPECT_EQ(*c.calls, 1);
        }
        c.deliver();
        Step();
        // The count is not reset, so staying at 1 means the second delivery reached nobody.
        EXPECT_EQ(*c.calls, 1);

        Subscription outliving = c.subscribe();
        Engine::Destroy(c.object());
        // The step carries out the destruction, so that the Reset below runs with the dispatcher's
        // object gone.
        Step();
        outliving.Reset(); // the dispatcher is gone: nothing to remove, nothing touched
    }
}

} // namespace
