#include <gtest/gtest.h>

#include "gameplay/GameCallback.h"

namespace {

using ProjectApp::GameCallback;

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

} // namespace
