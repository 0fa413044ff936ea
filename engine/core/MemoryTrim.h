#pragma once
// MemoryTrim: gives freed heap memory back to the system after large frees.
//
// The C library keeps freed blocks for reuse, so a process that closed a
// screen of images stays as large as it was at its largest. Whoever frees a
// large block (texture pixels, a texture's GPU copy, which a software GL
// driver holds in this process) notes its size; the Director, at the end of
// a tick, trims the heap once kThresholdBytes or more were noted since the
// last trim. Small frees never trim, so an ordinary frame costs nothing.

#include <cstddef>

namespace engine {

class MemoryTrim {
public:
    static constexpr size_t kThresholdBytes = size_t{4} << 20;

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
