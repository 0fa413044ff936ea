#pragma once
// GlThread: the host's GL thread, which is the engine's UI thread (the thread
// of the latest nativeInit), and the tasks other threads leave for it.
//
// A real host calls some entries elsewhere: an Android app receives its
// broadcasts (host messages) and may see keys on its main thread. Those
// calls must not touch the engine, which is not locked: they are queued
// here, the renderer is asked to render, and the GL thread runs them before
// its next frame (or at the end of a nativeInit).

#include <functional>

class GlThread {
public:
    // The calling thread is now the GL thread (nativeInit).
    static void claim();
    // No GL thread any more (the session ended); tasks left are dropped.
    static void release();
    // A nativeInit has begun on some thread.
    static bool isClaimed();
    static bool isCurrent();
    // True on the GL thread, and before any nativeInit (nothing runs yet, and
    // the session ignores the call). Elsewhere false, after one warning per
    // entry naming it.
    static bool allows(const char* entry);

    // Leaves `task` for the GL thread and wakes the renderer; callable from
    // any thread.
    static void post(std::function<void()> task);
    // On the GL thread: runs the tasks left so far; true when there were any.
    static bool runPosted();
};
