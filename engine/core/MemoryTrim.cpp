/*
 * Adds up freed bytes in an atomic total and has the C library trim its heap once that total
 * reaches the threshold. noteFreed adds, trimIfDue compares, and trimNow resets the total and
 * trims.
 */
#include "engine/core/MemoryTrim.h"

#include <malloc.h>

#include <atomic>
#include <mutex>

namespace engine {

namespace {

std::atomic<size_t> g_freed{0};
std::atomic<unsigned> g_trims{0};

}  // namespace

void MemoryTrim::configureAllocator() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMapThresholdBytes)); });
#endif
}

void MemoryTrim::noteFreed(size_t bytes) { g_freed.fetch_add(bytes, std::memory_order_relaxed); }

bool MemoryTrim::trimIfDue() {
    if (g_freed.load(std::memory_order_relaxed) < kThresholdBytes) return false;
    trimNow();
    return true;
}

void MemoryTrim::trimNow() {
    // Reset before the trim, so bytes noted by another thread meanwhile count towards the next
    // one.
    g_freed.store(0, std::memory_order_relaxed);
#if defined(__GLIBC__)
    malloc_trim(0);
#elif defined(M_PURGE)
    mallopt(M_PURGE, 0);
#endif
    g_trims.fetch_add(1, std::memory_order_relaxed);
}

unsigned MemoryTrim::trimCount() { return g_trims.load(std::memory_order_relaxed); }

}  // namespace engine
