package com.lumo.platform;

// The launcher as a GL renderer. The native methods must be called on the
// host's GL thread (the thread of nativeInit) with the host's EGL context
// current; only the key entries may also come from another thread, which
// queues the key to the GL thread (true: a key the launcher handles). Before
// the first nativeInit the key entries answer false.
//
//   nativeInit      surface created: the first call starts the launcher with
//                   the package's resources in resourceDir; a later one (a
//                   new context after a lost one) re-creates its GPU state
//   nativeResize    surface changed
//   nativeRender    a frame: answers the milliseconds until the next one is
//                   needed, 0 for the next vsync, -1 for none until input
//   nativePause, nativeResume   the app goes to the background and comes back
//   nativeTouch     0 down, 1 move, 2 up, 3 cancel; view pixels, origin top left
//   nativeKeyDown, nativeKeyUp, nativeKeyLongPress   remote keys (Android codes)
public class EngineRenderer {
    private volatile Runnable renderRequest;

    public native void nativeInit(int width, int height, String resourceDir);
    public native void nativeResize(int width, int height);
    public native int nativeRender();
    public native void nativePause();
    public native void nativeResume();
    public native void nativeTouch(int action, float x, float y);
    public native boolean nativeKeyDown(int keyCode);
    public native boolean nativeKeyUp(int keyCode);
    public native boolean nativeKeyLongPress();

    // What requestRender() does: a GL surface view's own requestRender, or
    // waking a render thread.
    public void setRenderRequest(Runnable request) {
        renderRequest = request;
    }

    // Called by the library from any thread when a result is waiting for a
    // frame (a decoded image, an HTTP reply), while the host may be waiting
    // for input after an answer of -1.
    public void requestRender() {
        Runnable request = renderRequest;
        if (request != null) {
            request.run();
        }
    }
}
