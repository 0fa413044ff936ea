#include "host/jni/JniEnvironment.h"

#include <atomic>

#include "engine/core/Log.h"
#include "host/jni/Utf16.h"

namespace {

constexpr const char* kHostClass = "com/lumo/platform/Engine";

std::atomic<JavaVM*> cachedVm{nullptr};
jclass cachedHostClass = nullptr;
jmethodID cachedRequest = nullptr;

// Detaches a thread that currentEnv() attached, when the thread ends. A
// thread still attached when the VM is destroyed (a worker joined at exit)
// finds it gone: GetEnv then fails and nothing is detached.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        void* env = nullptr;
        if (vm && vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) {
            vm->DetachCurrentThread();
        }
    }
};
thread_local ThreadAttachment attachment;

}  // namespace

bool JniEnvironment::attachVm(JavaVM* vm, JNIEnv* env) {
    cachedVm = vm;
    jclass local = env->FindClass(kHostClass);
    if (clearException(env, "FindClass") || !local) {
        return false;
    }
    cachedHostClass = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!cachedHostClass) {
        return false;
    }
    cachedRequest = env->GetStaticMethodID(cachedHostClass, "request", "(Ljava/lang/String;)Ljava/lang/String;");
    if (clearException(env, "GetStaticMethodID") || !cachedRequest) {
        cachedRequest = nullptr;
        return false;
    }
    return true;
}

void JniEnvironment::detachVm(JNIEnv* env) {
    if (cachedHostClass) {
        env->DeleteGlobalRef(cachedHostClass);
    }
    cachedHostClass = nullptr;
    cachedRequest = nullptr;
    cachedVm = nullptr;
}

JNIEnv* JniEnvironment::currentEnv() {
    JavaVM* vm = cachedVm;
    if (!vm) {
        return nullptr;
    }
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    if (status != JNI_EDETACHED) {
        return nullptr;
    }
    // As a daemon: the library's workers live as long as the process, and a
    // VM waits for every non-daemon thread before it ends (a Java host whose
    // main returns would never exit).
    JNIEnv* attached = nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("lumo-native"), nullptr};
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&attached), &args) != JNI_OK) {
        return nullptr;
    }
    attachment.vm = vm;
    return attached;
}

jclass JniEnvironment::hostClass() { return cachedHostClass; }

jmethodID JniEnvironment::requestMethod() { return cachedRequest; }

jstring JniEnvironment::newString(JNIEnv* env, const std::string& utf8) {
    std::u16string utf16 = Utf16::fromUtf8(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    jstring text = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    clearException(env, "NewString");
    return text;
}

std::string JniEnvironment::toUtf8(JNIEnv* env, jstring text) {
    if (!text) {
        return "";
    }
    jsize length = env->GetStringLength(text);
    std::u16string utf16(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(utf16.data()));
    if (clearException(env, "GetStringRegion")) {
        return "";
    }
    return Utf16::toUtf8(utf16);
}

bool JniEnvironment::clearException(JNIEnv* env, const char* where) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    LUMO_LOGW("JniEnvironment: Java exception in %s", where);
    return true;
}
