#pragma once

#include <cstddef>

// Operator new, counted: a benchmark program that links AllocationCount.cpp replaces every
// form of it and can tell how often the code it runs allocates.
namespace bench {

// Blocks taken through operator new since the program started.
size_t AllocationCount();

// Allocations made by `work` run `times` times.
template <class Work>
size_t AllocationsOf(Work&& work, int times)
{
    const size_t before = AllocationCount();
    for (int i = 0; i < times; ++i) work();
    return AllocationCount() - before;
}

} // namespace bench
