#pragma once
// Counts every heap allocation of the program that includes it (include it in one file only:
// it replaces the global operator new).
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> allocations {0};

// Kept out of line, as a replacement must be: GCC would otherwise inline the deletes into their
// callers and take free() on a pointer from new for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
