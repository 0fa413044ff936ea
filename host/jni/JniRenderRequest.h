#pragma once
// JniRenderRequest: asks the host's renderer object to render, from any
// thread. A worker's result (a decoded image, an HTTP reply) is queued for the
// UI thread while the host may be waiting for input after an answer of -1;
// the renderer's requestRender() (a GL surface view's own, or the reference
// host's) makes it call nativeRender again. A renderer class without
// requestRender() is not asked.

#include <jni.h>

class JniRenderRequest {
public:
    // Keeps a global reference to the renderer (the object of nativeInit).
    static void bind(JNIEnv* env, jobject renderer);
    static void unbind(JNIEnv* env);
    // Calls renderer.requestRender() on the calling thread, attaching it to
    // the VM when needed.
    static void request();
};
