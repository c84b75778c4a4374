#pragma once

// The benchmark programs replace malloc and its relatives with thin forwarders to
// glibc's own allocator that count: every heap allocation of the process (JUCE,
// libpng, libjpeg, Xlib and the loaded plug-ins included) passes through them.
#include <cstdint>

namespace allocations
{
    // Allocations made so far, by every thread.
    std::uint64_t total() noexcept;

    // Allocations made so far by the calling thread.
    std::uint64_t onThisThread() noexcept;

    // Bytes currently allocated (usable sizes), by every thread.
    std::int64_t liveBytes() noexcept;

    // Allocations the calling thread makes inside the scope.
    class Scope
    {
    public:
        Scope() noexcept : start (onThisThread()) {}
        std::uint64_t count() const noexcept { return onThisThread() - start; }

    private:
        std::uint64_t start;
    };
}
