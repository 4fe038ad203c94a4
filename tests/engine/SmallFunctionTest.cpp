/*
 * Exercises a callable holder that keeps small callables inside itself and large ones on the heap.
 * A shared pointer captured by the callables serves as the probe: its use count shows whether
 * moves duplicate the callable and whether clearing releases it. Further tests cover empty sources
 * and callables that change their own state.
 */
#include "engine/SmallFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace EngineTest {
namespace {

using Engine::SmallFunction;

// The 200 bytes make it too large to be stored in place. They are zero, so a call returns `x +
// *held`, the same as the small lambda.
struct Big {
    std::array<char, 200> bytes{};
    std::shared_ptr<int> held;
    int operator()(int x) const { return x + bytes[0] + *held; }
};

TEST(SmallFunction, HoldsSmallAndBigCallablesThroughMovesAndReleasesThem) {
    auto held = std::make_shared<int>(5);
    auto small = [held](int x) { return x + *held; };
    static_assert(SmallFunction<int(int)>::StoredInPlace<decltype(small)>);
    static_assert(!SmallFunction<int(int)>::StoredInPlace<Big>);
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "on the heap" : "in place");
        SmallFunction<int(int)> f =
            big ? SmallFunction<int(int)>(Big{{}, held}) : SmallFunction<int(int)>(small);
        // The owners are `held`, the copy captured in `small`, and the callable inside `f`.
        EXPECT_EQ(held.use_count(), 3);
        SmallFunction<int(int)> g = std::move(f);
        // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from state is what is tested
        EXPECT_FALSE(f);
        EXPECT_EQ(g(1), 6);
        // Assigns into a holder that was emptied by a move, which must be usable again: 2 + 5
        // gives 7.
        f = std::move(g);
        EXPECT_EQ(f(2), 7);
        f = nullptr;
        // Clearing destroys the callable at once, leaving `held` and `small`.
        EXPECT_EQ(held.use_count(), 2);
    }
}

TEST(SmallFunction, EmptySourcesMakeAnEmptyHolderThatThrowsWhenCalled) {
    std::function<void()> none;
    void (*null)() = nullptr;
    // An empty `std::function` and a null function pointer must count as no callable, not be
    // wrapped as one that fails later.
    SmallFunction<void()> empties[] = {SmallFunction<void()>(none), SmallFunction<void()>(null), {}};
    for (const SmallFunction<void()>& f : empties) {
        EXPECT_FALSE(f);
        EXPECT_THROW(f(), std::bad_function_call);
    }
    int calls = 0;
    std::function<void()> some = [&] { ++calls; };
    SmallFunction<void()> f(some);
    f();
    some();
    EXPECT_EQ(calls, 2) << "a std::function is copied in, its source still works";
}

TEST(SmallFunction, MutableCallablesKeepTheirStateBetweenCalls) {
    SmallFunction<int()> counter([n = 0]() mutable { return ++n; });
    counter();
    // The second call sees the 1 left by the first, so calls run on the stored lambda and not on a
    // copy.
    EXPECT_EQ(counter(), 2);
}

} // namespace
} // namespace EngineTest
