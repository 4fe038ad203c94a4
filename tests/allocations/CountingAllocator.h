#pragma once
// Counts the heap allocations of this test program: its sources replace the global operator new
// and delete, so it is linked into no other test program.

namespace AllocationTest {

long long Allocations();

} // namespace AllocationTest
