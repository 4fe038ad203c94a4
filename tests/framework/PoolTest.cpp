/*
 * Checks the object pool and the list and dictionary pools. Get hands out a stored object or makes
 * a new one, Release stores it again, and the counts split all made objects into active and
 * inactive. Callers hold plain pointers between the two calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "FrameworkFixture.h"
#include "framework/pool/DictionaryPool.h"
#include "framework/pool/ListPool.h"
#include "framework/pool/ObjectPool.h"

using namespace Quillon;

TEST(ObjectPoolTest, CountsAndReuse) {
    int made = 0, got = 0, released = 0;
    // The hooks run on making, on each Get and on each Release. Two Gets and one Release below
    // give made 1, got 2 and released 1.
    ObjectPool<std::string> pool([&](std::string&) { ++made; }, [&](std::string&) { ++got; },
                                 [&](std::string& s) { ++released, s.clear(); });
    std::string* a = pool.Get();
    EXPECT_EQ(pool.CountAll(), 1);
    EXPECT_EQ(pool.CountActive(), 1);
    EXPECT_EQ(pool.CountInactive(), 0);
    pool.Release(a);
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.CountActive(), 0);
    EXPECT_EQ(pool.Get(), a); // reused, not made again
    EXPECT_EQ(pool.CountAll(), 1);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(released, 1);
}

TEST(ObjectPoolTest, DoubleReleaseKeepsOneCopy) {
    ObjectPool<int> pool;
    int* a = pool.Get();
    FrameworkTest::LogCapture log;
    pool.Release(a);
    pool.Release(a); // logged, not stored twice
    EXPECT_EQ(log.Lines(Engine::LogLevel::Error),
              std::vector<std::string>{
                  "[ObjectPool]error. Trying to destroy object that is already released to pool."});
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.Get(), a);
    // The single stored copy has just gone out, so a new object is made. Had the double release
    // stored it twice, this would return the same pointer to a second user.
    EXPECT_NE(pool.Get(), a);
    EXPECT_EQ(pool.CountAll(), 2);
}

TEST(ObjectPoolTest, ClearDropsOnlyStackedObjects) {
    ObjectPool<int> pool;
    int* kept = pool.Get();
    *kept = 7;
    // The first object is still out, so this makes a second one and stores it, giving Clear
    // something to drop.
    pool.Release(pool.Get());
    pool.Clear();
    EXPECT_EQ(pool.CountInactive(), 0);
    // Clear leaves objects in use alone, so the pointer stays valid.
    EXPECT_EQ(*kept, 7);
}

TEST(ContainerPoolTest, ReleasedContainersComeBackEmpty) {
    auto* list = ListPool<int>::Get();
    list->assign({1, 2, 3});
    ListPool<int>::Release(list);
    EXPECT_TRUE(ListPool<int>::Get()->empty());

    using Pool = DictionaryPool<std::string, int>;
    auto* map = Pool::Get();
    (*map)["a"] = 1;
    Pool::Release(map);
    EXPECT_TRUE(Pool::Get()->empty());
}
