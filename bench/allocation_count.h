// Counting the allocations of a benchmark's iterations: the program's operator new is replaced
// by one that counts. Include this header in exactly one source file of a benchmark program
// (each program here is one file); allocationCount() is the number of allocations so far.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {

inline std::atomic<long> g_allocations{0};

inline long allocationCount() { return g_allocations.load(std::memory_order_relaxed); }

} // namespace bench_support

void* operator new(std::size_t size)
{
    bench_support::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
