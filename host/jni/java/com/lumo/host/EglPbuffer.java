package com.lumo.host;

// An offscreen GLES 2.0 context on an EGL pbuffer, made current on the
// calling thread: the reference host's stand-in for a GL surface view's
// surface. Its native half is a small helper library, loaded from the path in
// the "lumo.egl.library" property.
final class EglPbuffer {
    static {
        System.load(System.getProperty("lumo.egl.library"));
    }

    private long handle;
    final int width;
    final int height;

    EglPbuffer(int width, int height) {
        this.width = width;
        this.height = height;
        handle = create(width, height);
        if (handle == 0) {
            throw new IllegalStateException("no EGL pbuffer context");
        }
    }

    // Ends a frame, as a surface view's swap after each drawn frame does: the
    // driver's queued work is done and freed.
    void swap() {
        swap(handle);
    }

    // The frame, RGBA, top row first.
    byte[] readPixels() {
        return readPixels(handle);
    }

    void destroy() {
        if (handle != 0) {
            destroy(handle);
            handle = 0;
        }
    }

    private static native long create(int width, int height);
    private static native void destroy(long handle);
    private static native void swap(long handle);
    private static native byte[] readPixels(long handle);
}
