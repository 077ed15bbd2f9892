// Counting the allocations a stretch of code makes (how many, their bytes, the largest), for the
// tests that show warm work allocates nothing and that big work makes nothing of its whole size. The count comes from the address sanitizer's malloc hook, so it exists in the
// sanitizer build (the one the tests run in) only; elsewhere a counter is not available and
// counts nothing.
#pragma once

#include "address_sanitizer.h"

#include <atomic>
#include <cstddef>

#ifdef OX3K_ADDRESS_SANITIZER
#define OX3K_ALLOCATION_HOOK 1
#endif

#ifdef OX3K_ALLOCATION_HOOK
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*mallocHook)(const volatile void*, std::size_t), void (*freeHook)(const volatile void*));
#endif

namespace testing_support {

namespace allocation_detail {

inline std::atomic<bool> counting{false};
inline std::atomic<long> count{0};
inline std::atomic<std::size_t> bytes{0};
inline std::atomic<std::size_t> largest{0};

inline void onMalloc(const volatile void*, std::size_t size)
{
    if (!counting.load(std::memory_order_relaxed))
        return;
    count.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(size, std::memory_order_relaxed);
    std::size_t seen = largest.load(std::memory_order_relaxed);
    while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}
inline void onFree(const volatile void*) {}

inline bool install()
{
#ifdef OX3K_ALLOCATION_HOOK
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
    return installed;
#else
    return false;
#endif
}

} // namespace allocation_detail

// Counts the allocations of every thread while it lives (or until stop). One at a time.
class AllocationCounter {
public:
    AllocationCounter()
        : m_available(Available())
    {
        allocation_detail::count = 0;
        allocation_detail::bytes = 0;
        allocation_detail::largest = 0;
        allocation_detail::counting = true;
    }
    ~AllocationCounter() { stop(); }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // The build can count: tests of "allocates nothing" skip without it.
    static bool Available() { return allocation_detail::install(); }

    // Ends the counting; count() keeps what was counted.
    void stop() { allocation_detail::counting = false; }
    bool available() const { return m_available; }
    long count() const { return allocation_detail::count.load(); }
    // The bytes of all the allocations counted, and of the largest one.
    std::size_t bytes() const { return allocation_detail::bytes.load(); }
    std::size_t largest() const { return allocation_detail::largest.load(); }

private:
    bool m_available;
};

} // namespace testing_support
