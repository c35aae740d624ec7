#pragma once
// Shared by the benchmarks: the number of heap allocations made so far in the process
// (bench_main.cpp counts them), to show which work allocates while it runs.
#include <cstdint>

namespace tl::bench {
uint64_t allocation_count();
}  // namespace tl::bench
