#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gameplay/GameCallback.h"

namespace {

using ProjectApp::GameCallback;
using ProjectApp::GameEvent;

struct Counter {
    int calls = 0;
    GameCallback* list = nullptr;
    Counter* other = nullptr;
    void Count() { ++calls; }
    // Unregisters the other counter and calls the list again from inside.
    void Meddle() {
        ++calls;
        if (calls == 1) {
            *list -= Quillon::MakeDelegate<&Counter::Count>(other);
            list->Invoke();
        }
    }
};

TEST(GameCallback, ChangesDuringACallTakeEffectFromTheNextOne) {
    GameCallback list;
    Counter b;
    Counter a{0, &list, &b};
    list += Quillon::MakeDelegate<&Counter::Meddle>(&a);
    list += Quillon::MakeDelegate<&Counter::Count>(&b);
    list.Invoke();
    EXPECT_EQ(a.calls, 2); // the outer call and the nested one
    EXPECT_EQ(b.calls, 1); // removed during the outer call, which had already taken it
    list.Invoke();
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(list.Count(), 1u);
}

// The HUD keeps what Subscribe returns: dropping it stops the calls, and a notice that went
// first (the game controller before the HUD at a scene's end) leaves the undo nothing to do.
TEST(GameCallback, ASubscriptionEndsWithItsHolderAndOutlivesTheNotice) {
    std::string heard;
    auto event = std::make_unique<GameEvent<int, const std::string&>>();
    Engine::Subscription first =
        event->Subscribe([&](int n, const std::string& s) { heard += s + std::to_string(n); });
    {
        Engine::Subscription second = event->Subscribe([&](int, const std::string&) { heard += "!"; });
        event->Invoke(1, "a");
    }
    event->Invoke(2, "b");
    EXPECT_EQ(heard, "a1!b2");
    EXPECT_EQ(event->Count(), 1u);
    event.reset();
    first.Reset(); // the notice is gone: nothing to undo, nothing touched
    EXPECT_FALSE(first.Active());
}

} // namespace
