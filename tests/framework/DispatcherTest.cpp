#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/dispatcher/Dispatcher.h"

using Quillon::Delegate;
using Quillon::Dispatcher;
using Quillon::MakeDelegate;

namespace {

using D = Dispatcher<unsigned>;
using OnEvent = D::OnEvent;

struct Recorder {
    std::vector<std::string>* calls;
    std::string name;
    void On(const std::any&) { calls->push_back(name); }
    void Throw(const std::any&) {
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
    auto copy = lambda;
    EXPECT_EQ(lambda, copy);
    EXPECT_FALSE(lambda == OnEvent::From([&](const std::any&) {}));
    copy(std::any{});
    EXPECT_EQ(calls, std::vector<std::string>{"l"});
}

TEST(DispatcherTest, PriorityThenNormalThenOnce) {
    std::vector<std::string> calls;
    Recorder p{&calls, "P"}, n{&calls, "N"}, o{&calls, "O"};
    D d;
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
    EXPECT_EQ(calls.size(), 3u);
}

TEST(DispatcherTest, RemovalAndAdditionDuringDispatchTakeEffectNextTime) {
    std::vector<std::string> calls;
    Recorder b{&calls, "B"}, c{&calls, "C"};
    D d;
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
    EXPECT_TRUE(d.HasListener(1));

    // With a second listener the error is logged and the dispatch carries on.
    calls.clear();
    d.AddListener(1, MakeDelegate<&Recorder::On>(&other));
    EXPECT_NO_THROW(d.Dispatch(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"bad", "other", "once"}));
}

TEST(DispatcherTest, OnceListenerAddedByOnceListenerIsDropped) {
    std::vector<std::string> calls;
    Recorder late{&calls, "late"};
    D d;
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
