// The native half of the reference host's com.lumo.host.EglPbuffer: a GLES 2.0
// pbuffer context made current on the calling (GL) thread. Test-only: a box's
// host gets its context from its GL surface view.
#include <jni.h>

#include "engine/headless/EglPbuffer.h"

using engine::EglPbuffer;

extern "C" {

JNIEXPORT jlong JNICALL Java_com_lumo_host_EglPbuffer_create(JNIEnv*, jclass, jint width, jint height) {
    std::unique_ptr<EglPbuffer> pbuffer = EglPbuffer::create(width, height);
    return static_cast<jlong>(reinterpret_cast<intptr_t>(pbuffer.release()));
}

JNIEXPORT void JNICALL Java_com_lumo_host_EglPbuffer_destroy(JNIEnv*, jclass, jlong handle) {
    delete reinterpret_cast<EglPbuffer*>(static_cast<intptr_t>(handle));
}

JNIEXPORT void JNICALL Java_com_lumo_host_EglPbuffer_swap(JNIEnv*, jclass, jlong handle) {
    if (auto* pbuffer = reinterpret_cast<EglPbuffer*>(static_cast<intptr_t>(handle))) pbuffer->swapBuffers();
}

JNIEXPORT jbyteArray JNICALL Java_com_lumo_host_EglPbuffer_readPixels(JNIEnv* env, jclass, jlong handle) {
    auto* pbuffer = reinterpret_cast<EglPbuffer*>(static_cast<intptr_t>(handle));
    if (!pbuffer) return nullptr;
    engine::Image frame = pbuffer->readPixels();
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(frame.rgba.size()));
    if (!bytes) return nullptr;  // OutOfMemoryError pending for the caller
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(frame.rgba.size()),
                            reinterpret_cast<const jbyte*>(frame.rgba.data()));
    return bytes;
}

}  // extern "C"
