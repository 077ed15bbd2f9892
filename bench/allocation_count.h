// Counting the allocations of a benchmark's iterations across the whole process: every call of
// the malloc family by every thread and every library (the C libraries', the GL driver's and its
// threads'; operator new ends in malloc, so it is counted too). allocationCount() is the number
// of allocations so far, allocationTally() the same with the bytes they asked for.
//
// In the sanitizer build (where the benchmarks are built but not run) the address sanitizer owns
// malloc and the count comes from its malloc hook. Elsewhere this program's malloc family stands
// in front of the C library's own: each counts and hands over to it, and since the program's
// definitions come first in the symbol lookup, every shared library calls them too. Include this
// header in exactly one source file of a benchmark program (each program here is one file).
#pragma once

#include <atomic>
#include <cerrno>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define OX3K_BENCH_ALLOCATION_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OX3K_BENCH_ALLOCATION_HOOK 1
#endif
#endif

namespace bench_support {

// What has been allocated so far: the calls, and the bytes they asked for.
struct AllocationTally {
    long calls = 0;
    long long bytes = 0;
};

namespace allocation_detail {

inline std::atomic<long> calls{0};
inline std::atomic<long long> bytes{0};

inline void count(std::size_t size)
{
    calls.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
}

} // namespace allocation_detail

inline AllocationTally allocationTally()
{
    return {allocation_detail::calls.load(std::memory_order_relaxed),
        allocation_detail::bytes.load(std::memory_order_relaxed)};
}

inline long allocationCount() { return allocation_detail::calls.load(std::memory_order_relaxed); }

} // namespace bench_support

#ifdef OX3K_BENCH_ALLOCATION_HOOK

extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*mallocHook)(const volatile void*, std::size_t), void (*freeHook)(const volatile void*));

namespace bench_support::allocation_detail {

inline void onMalloc(const volatile void*, std::size_t size) { count(size); }
inline void onFree(const volatile void*) {}
inline const bool hooked = __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;

} // namespace bench_support::allocation_detail

#else

extern "C" {

void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* block, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void* __libc_valloc(std::size_t size) noexcept;
void* __libc_pvalloc(std::size_t size) noexcept;
void __libc_free(void* block) noexcept;

void* malloc(std::size_t size) noexcept
{
    bench_support::allocation_detail::count(size);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    bench_support::allocation_detail::count(count * size);
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept
{
    bench_support::allocation_detail::count(size);
    return __libc_realloc(block, size);
}

void free(void* block) noexcept { __libc_free(block); }

void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    bench_support::allocation_detail::count(size);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    bench_support::allocation_detail::count(size);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept
{
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    bench_support::allocation_detail::count(size);
    void* block = __libc_memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(std::size_t size) noexcept
{
    bench_support::allocation_detail::count(size);
    return __libc_valloc(size);
}

void* pvalloc(std::size_t size) noexcept
{
    bench_support::allocation_detail::count(size);
    return __libc_pvalloc(size);
}

} // extern "C"

#endif
