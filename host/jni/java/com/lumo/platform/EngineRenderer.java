package com.lumo.platform;

// The launcher as a GL renderer: the native entries a host's GL surface view
// calls. Which thread calls which, in what order, and what each does:
// docs/android.md, "The renderer entries".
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
