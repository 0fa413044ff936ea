#pragma once
// MemoryTrim: gives freed heap memory back to the system after large frees.
//
// The C library keeps freed blocks for reuse, so a process that closed a
// screen of images stays as large as it was at its largest. Whoever frees a
// large block (texture pixels, a texture's GPU copy, which a software GL
// driver holds in this process) notes its size; the Director, at the end of
// a tick, trims the heap once kThresholdBytes or more were noted since the
// last trim. Small frees never trim, so an ordinary frame costs nothing.
//
// Large blocks are mapped on their own. The C library otherwise raises its
// mapping threshold to the size of each large block freed (up to 32 MiB):
// after the first full-screen image went, every later one (8 MiB at 1080p)
// came from the heap or a worker thread's arena, where it stayed resident
// after being freed, between blocks still in use, out of a trim's reach.
// With the threshold fixed, a decoded image, a texture's pixels or a
// software GL driver's texture storage goes back to the system the moment
// it is freed.

#include <cstddef>

namespace engine {

class MemoryTrim {
public:
    static constexpr size_t kThresholdBytes = size_t{4} << 20;
    // Blocks of this size or more get a mapping of their own.
    static constexpr size_t kMapThresholdBytes = size_t{256} << 10;

    // Fixes the allocator's mapping threshold at kMapThresholdBytes (above);
    // the Director does it when it is made. Once a process; any thread.
    static void configureAllocator();

    // Any thread.
    static void noteFreed(size_t bytes);
    // Trims when enough was noted; true when it did. UI thread.
    static bool trimIfDue();
    // Trims now (after a heavy screen closed, at the host's low-memory call).
    static void trimNow();

    // Trims so far, for tests.
    static unsigned trimCount();
};

}  // namespace engine
