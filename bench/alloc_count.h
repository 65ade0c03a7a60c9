#pragma once
// Heap allocations made by this thread so far: operator new is replaced in alloc_count.cpp, so a
// benchmark row can report how many allocations one iteration makes.
#include <cstdint>

namespace bench {

std::uint64_t allocations();

}  // namespace bench
