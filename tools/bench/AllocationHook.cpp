/*
 * Defines malloc, free and their relatives in the program itself, so they stand in for the C
 * library's; each forwards to glibc's internal allocator and counts on the way. A successful
 * allocation adds one to a process-wide count and to a per-thread count, and adds its usable size
 * to a byte total that free takes back off. The allocations namespace only reads these counters.
 */
#include "AllocationHook.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <malloc.h>

// glibc's allocator under its internal names; ours wrap them.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void __libc_free (void*);
    void* __libc_memalign (size_t, size_t);
}

namespace
{
    // Relaxed ordering is enough because the counters are read only as totals, never to order
    // other memory.
    std::atomic<std::uint64_t> allocationCount { 0 };
    std::atomic<std::int64_t> bytesInUse { 0 };
    // Thread-local, so it needs no atomic and sees only its own thread's allocations.
    __thread std::uint64_t threadAllocationCount = 0;

    inline void* counted (void* p) noexcept
    {
        if (p != nullptr)
        {
            allocationCount.fetch_add (1, std::memory_order_relaxed);
            bytesInUse.fetch_add ((std::int64_t) malloc_usable_size (p), std::memory_order_relaxed);
            ++threadAllocationCount;
        }
        return p;
    }

    inline void released (void* p) noexcept
    {
        if (p != nullptr)
            bytesInUse.fetch_sub ((std::int64_t) malloc_usable_size (p), std::memory_order_relaxed);
    }
}

namespace allocations
{
    std::uint64_t total() noexcept          { return allocationCount.load (std::memory_order_relaxed); }
    std::uint64_t onThisThread() noexcept   { return threadAllocationCount; }
    std::int64_t liveBytes() noexcept       { return bytesInUse.load (std::memory_order_relaxed); }
}

extern "C"
{
    void* malloc (size_t size)                  { return counted (__libc_malloc (size)); }
    void* calloc (size_t n, size_t size)        { return counted (__libc_calloc (n, size)); }
    void free (void* p)                         { released (p); __libc_free (p); }

    void* realloc (void* p, size_t size)
    {
        // A null pointer behaves as malloc and a zero size as free, both through the counting
        // versions.
        if (p == nullptr)
            return malloc (size);
        if (size == 0)
        {
            free (p);
            return nullptr;
        }

        // Read before the call, which may free p. A failed realloc leaves both p and the counters
        // untouched; a success shifts the byte total by the difference in usable size.
        const auto before = (std::int64_t) malloc_usable_size (p);
        void* moved = __libc_realloc (p, size);
        if (moved != nullptr)
        {
            // A resize counts as an allocation: a real-time thread must not do it either.
            allocationCount.fetch_add (1, std::memory_order_relaxed);
            ++threadAllocationCount;
            bytesInUse.fetch_add ((std::int64_t) malloc_usable_size (moved) - before, std::memory_order_relaxed);
        }
        return moved;
    }

    void* memalign (size_t alignment, size_t size)   { return counted (__libc_memalign (alignment, size)); }
    void* aligned_alloc (size_t alignment, size_t size) { return memalign (alignment, size); }
    void* valloc (size_t size)                  { return memalign (4096, size); }
    // Rounds up to a whole 4096-byte page first: 5000 becomes 8192.
    void* pvalloc (size_t size)                 { return memalign (4096, (size + 4095) & ~(size_t) 4095); }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        // Goes through the counting memalign; on failure it returns ENOMEM and leaves *result
        // unwritten.
        void* p = memalign (alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *result = p;
        return 0;
    }
}
