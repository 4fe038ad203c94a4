#include "engine/RoutineFramePool.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define PINVALE_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define PINVALE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define PINVALE_POISON(p, n) ((void)(p), (void)(n))
#define PINVALE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Engine {
namespace {

constexpr std::size_t Classes = RoutineFramePool::LargestPooled / RoutineFramePool::Granularity;

struct FreeFrame {
    FreeFrame* next;
};

std::size_t ClassOf(std::size_t size) {
    return (size + RoutineFramePool::Granularity - 1) / RoutineFramePool::Granularity - 1;
}

// Set once this thread's lists are gone: frames freed later still (by static destructors) go
// straight back to the heap.
thread_local bool listsGone = false;

// The lists give their frames back when the thread ends.
struct FreeLists {
    std::array<FreeFrame*, Classes> heads{};
    std::size_t spare = 0;
    ~FreeLists() {
        for (std::size_t c = 0; c < Classes; ++c)
            while (FreeFrame* f = heads[c]) {
                PINVALE_UNPOISON(f, (c + 1) * RoutineFramePool::Granularity);
                heads[c] = f->next;
                ::operator delete(f);
            }
        listsGone = true;
    }
};

FreeLists& Lists() {
    thread_local FreeLists lists;
    return lists;
}

} // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    if (size == 0 || size > LargestPooled || listsGone) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    FreeLists& lists = Lists();
    if (FreeFrame* f = lists.heads[c]) {
        PINVALE_UNPOISON(f, (c + 1) * Granularity);
        lists.heads[c] = f->next;
        --lists.spare;
        return f;
    }
    return ::operator new((c + 1) * Granularity);
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > LargestPooled || listsGone) {
        ::operator delete(frame);
        return;
    }
    const std::size_t c = ClassOf(size);
    FreeLists& lists = Lists();
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = lists.heads[c];
    lists.heads[c] = f;
    ++lists.spare;
    // A resumed or destroyed frame touched after this is a use after free: let the sanitizer see it.
    PINVALE_POISON(f, (c + 1) * Granularity);
}

std::size_t RoutineFramePool::Spare() {
    return listsGone ? 0 : Lists().spare;
}

} // namespace Engine
