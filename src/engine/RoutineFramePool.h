#pragma once
// Recycles coroutine frames: a routine started per hit or per throw would otherwise cost a heap
// allocation each time. Frames are kept on free lists by size class, one set per thread, and
// handed back to the next routine of the same class; frames larger than the biggest class go to
// the heap as before.
#include <cstddef>

namespace Engine {

class RoutineFramePool {
public:
    static constexpr std::size_t Granularity = 64;
    static constexpr std::size_t LargestPooled = 4096;

    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;
    // Frames of this thread waiting for reuse (all classes).
    static std::size_t Spare();
};

} // namespace Engine
