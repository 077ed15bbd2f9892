// Counting the allocations of a benchmark's iterations, those of C libraries included: libogg and
// libtheora allocate with malloc, past the operator new that allocation_count.h counts. In the
// sanitizer build the count comes from the address sanitizer's malloc hook (the one the tests'
// allocation counter uses); elsewhere this program's malloc, calloc and realloc stand in front of
// the C library's own and count each call and the bytes it asks for. Aligned allocations
// (posix_memalign and the like) are not counted. Include this header in exactly one source file
// of a benchmark program, and never beside allocation_count.h.
#pragma once

#include "allocation_counter.h"

#include <atomic>
#include <cstddef>

namespace bench_support {

inline std::atomic<long> g_mallocCalls{0};
inline std::atomic<long long> g_mallocBytes{0};

inline void countMalloc(std::size_t size)
{
    g_mallocCalls.fetch_add(1, std::memory_order_relaxed);
    g_mallocBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
}

// Every allocation of every thread so far (mallocTally() below): calls, and the bytes they
// asked for.
struct MallocTally {
    long calls = 0;
    long long bytes = 0;
};

} // namespace bench_support

#ifdef OX3K_ALLOCATION_HOOK

namespace bench_support {

inline void onMallocHook(const volatile void*, std::size_t size) { countMalloc(size); }
inline void onFreeHook(const volatile void*) {}
inline const bool g_mallocHooked = __sanitizer_install_malloc_and_free_hooks(&onMallocHook, &onFreeHook) != 0;

inline MallocTally mallocTally()
{
    return {g_mallocHooked ? g_mallocCalls.load() : 0, g_mallocHooked ? g_mallocBytes.load() : 0};
}

} // namespace bench_support

#else

extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* block, std::size_t size) noexcept;

void* malloc(std::size_t size) noexcept
{
    bench_support::countMalloc(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept
{
    bench_support::countMalloc(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) noexcept
{
    bench_support::countMalloc(size);
    return __libc_realloc(block, size);
}
}

namespace bench_support {

inline MallocTally mallocTally() { return {g_mallocCalls.load(), g_mallocBytes.load()}; }

} // namespace bench_support

#endif
