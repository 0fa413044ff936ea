/*
 * Keeps one renderer reference and its method ID behind a mutex, so request() can run on a worker
 * thread while the host replaces or drops the renderer.
 */
#include "host/jni/JniRenderRequest.h"

#include <mutex>

#include "host/jni/JniEnvironment.h"

namespace {
std::mutex rendererMutex;
jobject renderer = nullptr;  // global reference
jmethodID requestRender = nullptr;
}  // namespace

void JniRenderRequest::bind(JNIEnv* env, jobject object) {
    // Runs before the lock below is taken, as unbind() locks the same non-recursive mutex.
    unbind(env);
    jclass cls = env->GetObjectClass(object);
    jmethodID method = cls ? env->GetMethodID(cls, "requestRender", "()V") : nullptr;
    // A renderer without the method is fine: the NoSuchMethodError goes.
    JniEnvironment::clearException(env, "GetMethodID requestRender");
    if (cls) env->DeleteLocalRef(cls);
    if (!method) return;
    std::lock_guard<std::mutex> lock(rendererMutex);
    renderer = env->NewGlobalRef(object);
    requestRender = method;
}

void JniRenderRequest::unbind(JNIEnv* env) {
    std::lock_guard<std::mutex> lock(rendererMutex);
    if (renderer) env->DeleteGlobalRef(renderer);
    renderer = nullptr;
    requestRender = nullptr;
}

void JniRenderRequest::request() {
    JNIEnv* env = JniEnvironment::currentEnv();
    if (!env) return;
    // Held during the Java call so the reference cannot be deleted under it; requestRender() must
    // not re-enter bind() or unbind().
    std::lock_guard<std::mutex> lock(rendererMutex);
    if (!renderer || !requestRender) return;
    env->CallVoidMethod(renderer, requestRender);
    JniEnvironment::clearException(env, "requestRender");
}
