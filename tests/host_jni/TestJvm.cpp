/*
 * Starts the test process's JVM on the first call of testJvm and hands the same JNIEnv to later
 * callers. Text the JVM prints through its vfprintf hook collects in one mutex-guarded buffer,
 * which takeJvmOutput empties. A JNIEnv belongs to the thread that created the JVM, so the tests
 * must use it from there.
 */
#include "tests/host_jni/TestJvm.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

#include "host/jni/Utf16.h"

namespace {

std::mutex jvmOutputMutex;
std::string jvmOutput;

// A message longer than 2047 bytes is cut in the buffer, yet n is its full length, as vfprintf
// would return.
jint JNICALL captureJvmOutput(FILE*, const char* format, va_list args) {
    char line[2048];
    int n = std::vsnprintf(line, sizeof(line), format, args);
    std::lock_guard<std::mutex> lock(jvmOutputMutex);
    jvmOutput += line;
    return n;
}

}  // namespace

std::string takeJvmOutput() {
    std::lock_guard<std::mutex> lock(jvmOutputMutex);
    return std::exchange(jvmOutput, {});
}

// NewString takes UTF-16 with a length, so embedded NULs and surrogate pairs survive; NewStringUTF
// would expect modified UTF-8.
jstring javaString(JNIEnv* env, const std::string& utf8) {
    std::u16string text = Utf16::fromUtf8(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
}

JNIEnv* testJvm() {
    // The static initialiser runs once, so a failed start is remembered as nullptr and not tried
    // again.
    static JNIEnv* env = [] {
        std::string classPath = std::string("-Djava.class.path=") + LUMO_JNI_CLASSES;
        std::string library = std::string("-Dlumo.jni.library=") + LUMO_JNI_LIBRARY;
        std::string egl = std::string("-Dlumo.egl.library=") + LUMO_EGL_JNI_LIBRARY;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>(library.c_str()), nullptr},
            {const_cast<char*>(egl.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xshare:auto"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(captureJvmOutput)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof(options) / sizeof(options[0]);
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        JNIEnv* created = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&created), &args) != JNI_OK) {
            return static_cast<JNIEnv*>(nullptr);
        }
        // Installing the echo host initialises the host class, which loads
        // the launcher library.
        jclass echo = created->FindClass("com/lumo/test/EchoHost");
        jmethodID install = echo ? created->GetStaticMethodID(echo, "install", "()V") : nullptr;
        if (install) created->CallStaticVoidMethod(echo, install);
        // A pending exception must be cleared before further JNI calls. A missing class or method
        // ends here too, and the environment is still returned.
        if (created->ExceptionCheck()) {
            created->ExceptionDescribe();
            created->ExceptionClear();
        }
        if (echo) created->DeleteLocalRef(echo);
        return created;
    }();
    return env;
}
