// Counting every allocation the process makes, the shared libraries' included (the GL driver's
// and its threads'): the program's malloc family is replaced by one that counts and hands over to
// the C library's own, and since the program's own definitions come first in the symbol lookup,
// every library calls them too (operator new ends in malloc, so it is counted as well). Include
// this header in exactly one source file of a benchmark program, and not with
// allocation_count.h. processAllocationCount() is the number of allocations so far.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace bench_support {

inline std::atomic<long> g_processAllocations{0};

inline long processAllocationCount() { return g_processAllocations.load(std::memory_order_relaxed); }

inline void countAllocation() { g_processAllocations.fetch_add(1, std::memory_order_relaxed); }

} // namespace bench_support

extern "C" {

void* malloc(std::size_t size)
{
    bench_support::countAllocation();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    bench_support::countAllocation();
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size)
{
    bench_support::countAllocation();
    return __libc_realloc(p, size);
}

void free(void* p) { __libc_free(p); }

void* memalign(std::size_t alignment, std::size_t size)
{
    bench_support::countAllocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    bench_support::countAllocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    bench_support::countAllocation();
    void* p = __libc_memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

} // extern "C"
