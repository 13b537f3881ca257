// How many times the benchmark executable has allocated from the heap: the
// difference across a measured call is its allocations.
#ifndef SWLEDIT_BENCH_ALLOCATION_COUNT_H_
#define SWLEDIT_BENCH_ALLOCATION_COUNT_H_

#include <cstdint>

uint64_t AllocationCount();

#endif  // SWLEDIT_BENCH_ALLOCATION_COUNT_H_
