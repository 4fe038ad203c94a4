#pragma once
// Counts every heap allocation of a benchmark program built with AllocationCounter.cpp among its
// sources, so a benchmark can show that a loop makes none.

namespace Bench {

long long Allocations();

} // namespace Bench
