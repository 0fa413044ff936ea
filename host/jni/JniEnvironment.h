#pragma once
// JniEnvironment: the Java VM this library was loaded into, cached by
// JNI_OnLoad, and the host class com/lumo/platform/Engine, resolved there
// once and held as a global reference: a native thread on Android cannot
// find app classes by name, so they are resolved while the app's class
// loader is on the stack.

#include <jni.h>

#include <string>

class JniEnvironment {
public:
    // Caches the VM and resolves the host class and its static
    // request(String): String. False when the class or method is missing.
    static bool attachVm(JavaVM* vm, JNIEnv* env);
    static void detachVm(JNIEnv* env);

    // The calling thread's environment, attaching the thread to the VM as a
    // daemon if it is not yet (it is then detached when the thread ends);
    // nullptr with no VM or when attaching fails.
    static JNIEnv* currentEnv();

    static jclass hostClass();         // global reference, or nullptr
    static jmethodID requestMethod();  // or nullptr

    // Java strings from and to standard UTF-8, through UTF-16. The returned
    // local reference is the caller's to delete; nullptr when out of memory.
    static jstring newString(JNIEnv* env, const std::string& utf8);
    static std::string toUtf8(JNIEnv* env, jstring text);

    // Clears a pending Java exception; true when there was one.
    static bool clearException(JNIEnv* env, const char* where);
};
