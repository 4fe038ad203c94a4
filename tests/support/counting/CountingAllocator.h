#pragma once
// Counts the heap allocations of a program linked with pinvale_counting_allocator: it replaces the
// global operator new and delete, so it goes only into programs of their own (the allocation test,
// benchmarks), never into a shared test program.

namespace Counting {

long long Allocations();

} // namespace Counting
