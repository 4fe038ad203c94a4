/*
 * Pins down the listener rules of the event dispatchers and of the delayed list: calling order,
 * changes made from inside a dispatch, and what a throwing listener does to the others. Most
 * dispatcher tests register delegates on a local dispatcher, fire an event and compare a shared
 * call log with the expected sequence, so both missing and surplus calls show up. Delegates
 * compare by target and method, which is what lets a freshly made one remove an earlier
 * registration. Error cases depend on how many listeners the event has: a lone failure reaches the
 * caller, while one among several is logged.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/dispatcher/BaseGenericDispatcher.h"
#include "framework/dispatcher/Dispatcher.h"
#include "framework/timer/DelayList.h"

using Quillon::Delegate;
using Quillon::Dispatcher;
using Quillon::MakeDelegate;

namespace {

using D = Dispatcher<unsigned>;
using OnEvent = D::OnEvent;

// Appends its name to a log it only borrows, so the vector must outlive every dispatch that can
// reach the recorder.
struct Recorder {
    std::vector<std::string>* calls;
    std::string name;
    void On(const std::any&) { calls->push_back(name); }
    void Throw(const std::any&) {
        // Logged before throwing, so the log proves the listener ran even when the dispatch fails.
        calls->push_back(name);
        throw std::runtime_error("boom " + name);
    }
};

TEST(DelegateTest, IdentityIsTargetAndMethod) {
    std::vector<std::string> calls;
    Recorder a{&calls, "a"}, b{&calls, "b"};
    auto fa = MakeDelegate<&Recorder::On>(&a);
    EXPECT_EQ(fa, MakeDelegate<&Recorder::On>(&a));
    EXPECT_FALSE(fa == MakeDelegate<&Recorder::On>(&b));
    EXPECT_FALSE(fa == MakeDelegate<&Recorder::Throw>(&a));
    auto lambda = OnEvent::From([&](const std::any&) { calls.push_back("l"); });
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is what is tested
    auto copy = lambda;
    EXPECT_EQ(lambda, copy);
    // Each lambda expression is its own target, so only the copy of a delegate made from one
    // compares equal to it.
    EXPECT_FALSE(lambda == OnEvent::From([&](const std::any&) {}));
    copy(std::any{});
    EXPECT_EQ(calls, std::vector<std::string>{"l"});
}

TEST(DispatcherTest, PriorityThenNormalThenOnce) {
    std::vector<std::string> calls;
    Recorder p{&calls, "P"}, n{&calls, "N"}, o{&calls, "O"};
    D d;
    // Registered in the reverse of the expected order, so the result can't come from registration
    // order.
    d.AddOnceListener(1, MakeDelegate<&Recorder::On>(&o));
    d.AddListener(1, MakeDelegate<&Recorder::On>(&n));
    d.AddPriorityListener(1, MakeDelegate<&Recorder::On>(&p));
    d.Dispatch(1);
    d.Dispatch(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"P", "N", "O", "P", "N"}));
    d.Dispatch(2); // no listeners: nothing happens
    EXPECT_EQ(calls.size(), 5u);
}

TEST(DispatcherTest, SameCallbackTwiceIsCalledTwiceAndRemovedOnce) {
    std::vector<std::string> calls;
    Recorder a{&calls, "a"};
    D d;
    d.AddListener(1, MakeDelegate<&Recorder::On>(&a));
    d.AddListener(1, MakeDelegate<&Recorder::On>(&a));
    d.Dispatch(1);
    d.RemoveListener(1, MakeDelegate<&Recorder::On>(&a));
    d.Dispatch(1);
    d.RemoveListener(1, MakeDelegate<&Recorder::On>(&a));
    d.RemoveListener(1, MakeDelegate<&Recorder::On>(&a)); // absent: ignored
    d.RemoveListener(7, MakeDelegate<&Recorder::On>(&a));
    EXPECT_FALSE(d.HasListener(1));
    // Two calls from the first dispatch and one from the second, after a single removal.
    EXPECT_EQ(calls.size(), 3u);
}

TEST(DispatcherTest, RemovalAndAdditionDuringDispatchTakeEffectNextTime) {
    std::vector<std::string> calls;
    Recorder b{&calls, "B"}, c{&calls, "C"};
    D d;
    // The running dispatch still calls B after A has removed it. The second dispatch runs A again,
    // which adds C once more, yet only the C from the first round is heard.
    d.AddListener(1, OnEvent::From([&](const std::any&) {
                      calls.push_back("A");
                      d.RemoveListener(1, MakeDelegate<&Recorder::On>(&b));
                      d.AddListener(1, MakeDelegate<&Recorder::On>(&c));
                  }));
    d.AddListener(1, MakeDelegate<&Recorder::On>(&b));
    d.Dispatch(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
    calls.clear();
    d.Dispatch(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"})); // the C added by this dispatch waits
}

TEST(DispatcherTest, SingleListenerErrorPropagatesAndSkipsOnceList) {
    std::vector<std::string> calls;
    Recorder bad{&calls, "bad"}, once{&calls, "once"}, other{&calls, "other"};
    D d;
    d.AddListener(1, MakeDelegate<&Recorder::Throw>(&bad));
    d.AddOnceListener(1, MakeDelegate<&Recorder::On>(&once));
    EXPECT_THROW(d.Dispatch(1), std::runtime_error);
    EXPECT_EQ(calls, std::vector<std::string>{"bad"});
    // The failed dispatch never got to the once listener, so it stays registered and shows up as
    // "once" in the next dispatch.
    EXPECT_TRUE(d.HasListener(1));

    // With a second listener the error is logged and the dispatch carries on.
    FrameworkTest::LogCapture log;
    calls.clear();
    d.AddListener(1, MakeDelegate<&Recorder::On>(&other));
    EXPECT_NO_THROW(d.Dispatch(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"bad", "other", "once"}));
    EXPECT_EQ(log.Lines(Engine::LogLevel::Error), std::vector<std::string>{"boom bad"});
}

TEST(DispatcherTest, OnceListenerAddedByOnceListenerIsDropped) {
    std::vector<std::string> calls;
    Recorder late{&calls, "late"};
    D d;
    // Unlike a normal listener added during a dispatch, this one isn't kept for the next round:
    // the event ends up with no listeners.
    d.AddOnceListener(1, OnEvent::From([&](const std::any&) {
                          calls.push_back("first");
                          d.AddOnceListener(1, MakeDelegate<&Recorder::On>(&late));
                      }));
    d.Dispatch(1);
    d.Dispatch(1);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_FALSE(d.HasListener(1));
}

TEST(DispatcherTest, PayloadReachesListener) {
    Dispatcher<std::string, int> d;
    int seen = 0;
    d.AddListener("coins", Delegate<void(const int&)>::From([&](const int& v) { seen = v; }));
    d.Dispatch("coins", 42);
    EXPECT_EQ(seen, 42);
}

} // namespace

namespace {

class GenericDispatcher : public Quillon::BaseGenericDispatcher<GenericDispatcher> {};

TEST(BaseGenericDispatcherTest, TypedListenersAndSignatureMismatch) {
    GenericDispatcher& d = GenericDispatcher::Instance();
    int sum = 0;
    auto add = Delegate<void(int, int)>::From([&](int a, int b) { sum += a + b; });
    d.AddListener<int, int>(5, add);
    d.Dispatch(5, 2, 3);
    EXPECT_EQ(sum, 5);
    EXPECT_THROW(d.Dispatch(5, std::string("x")), Quillon::InvalidCastException); // alone: propagates
    d.AddListener<>(5, Delegate<void()>::From([&] { sum += 100; }));
    FrameworkTest::LogCapture log;
    d.Dispatch(5, 1, 1); // the zero-argument listener fails and is logged
    // Only the two-int listener adds: 5 + 1 + 1 = 7.
    EXPECT_EQ(sum, 7);
    EXPECT_EQ(log.Lines(Engine::LogLevel::Error).size(), 1u);
    d.RemoveListener<int, int>(5, add);
    // With the two-int listener gone, the zero-argument one is alone and matches: 7 + 100 = 107.
    d.Dispatch<>(5);
    EXPECT_EQ(sum, 107);
    // The instance is shared rather than local, and the remaining listener captures sum by
    // reference, so it must not be called once this test returns.
    d.Dispose();
}

TEST(DelayListTest, ChangesWaitForApply) {
    Quillon::DelayList<Quillon::DelayItem> list;
    auto a = std::make_shared<Quillon::DelayItem>(), b = std::make_shared<Quillon::DelayItem>(),
         c = std::make_shared<Quillon::DelayItem>();
    list.DelayAdd(a);
    list.DelayAdd(b);
    EXPECT_EQ(list.Count(), 0u);
    list.ApplyDelayCommand();
    list.DelayAdd(c);
    list.DelayRemove(a);
    // Still a and b: the pending add and removal would leave the count at 2 either way, so the
    // element checks below tell them apart.
    EXPECT_EQ(list.Count(), 2u);
    list.ApplyDelayCommand();
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list[0], b);
    EXPECT_EQ(list[1], c);
    // Shows at once, with no apply in between: c has already moved to index 0.
    list.DelayRemoveAt(0);
    EXPECT_EQ(list[0], c);
}

} // namespace
