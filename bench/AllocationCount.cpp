// Operator new replaced in every form, each block taken with malloc and given back with free,
// and counted.

#include "bench/AllocationCount.h"

#include <cstdlib>
#include <new>

// The replacements below pair operator new with free() on purpose; GCC's check cannot see that
// both halves are replaced together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Initialised at compile time, so it already holds 0 if another file's static constructor
// allocates before main().
size_t g_allocations = 0;
}

size_t bench::AllocationCount() { return g_allocations; }

// This form and its aligned twin do the counting; the others forward to them, so a block is
// counted once. The count rises before malloc, so a failed request counts as well. Size 0 asks for
// one byte, because malloc(0) may return null and that would read as failure.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size)
{
    if (void* p = operator new(size, std::nothrow)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    ++g_allocations;
    const std::size_t a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as C11 asked of aligned_alloc: 20
    // bytes at alignment 16 give (20 + 15) / 16 * 16 = 32.
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}
void* operator new(std::size_t size, std::align_val_t align)
{
    if (void* p = operator new(size, align, std::nothrow)) return p;
    throw std::bad_alloc();
}
// The array forms must not count for themselves, or a block would be counted twice.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return operator new(size, align, std::nothrow);
}
// free() accepts blocks from both malloc and aligned_alloc, so the delete forms can ignore size
// and alignment. None lowers the count, which is a running total and not the number of live
// blocks.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
