#pragma once
// Heap bytes in use, counted by the global operator new and delete that heap_counter.cpp replaces.
// Link that file into a benchmark binary to count; every form (array, nothrow, sized, aligned)
// is replaced, so the count is exact in requested bytes and the same from run to run.
#include <cstddef>

namespace tolmo::bench::heap {

std::size_t current();
std::size_t peak();
// Starts a new peak from the bytes in use now.
void resetPeak();

}  // namespace tolmo::bench::heap
