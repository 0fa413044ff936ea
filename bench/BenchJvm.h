#pragma once
// The JVM the JVM benches run the launcher in: the JVM test's classes and the
// reference host, with the launcher's native library and the EGL pbuffer's
// JNI library named as the test names them (LUMO_JNI_CLASSES,
// LUMO_JNI_LIBRARY, LUMO_EGL_JNI_LIBRARY, set by bench/CMakeLists.txt).
//
//   JNIEnv* env = startBenchJvm({"-Xms64m", "-Xmx64m"});
#include <jni.h>

#include <cstdio>
#include <string>
#include <vector>

// A JVM made in this process with `extraOptions` after the three above, or
// null when one cannot be made.
inline JNIEnv* startBenchJvm(const std::vector<std::string>& extraOptions = {}) {
    std::vector<std::string> texts{std::string("-Djava.class.path=") + LUMO_JNI_CLASSES,
                                   std::string("-Dlumo.jni.library=") + LUMO_JNI_LIBRARY,
                                   std::string("-Dlumo.egl.library=") + LUMO_EGL_JNI_LIBRARY};
    texts.insert(texts.end(), extraOptions.begin(), extraOptions.end());
    std::vector<JavaVMOption> options;
    for (std::string& text : texts) options.push_back({text.data(), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    return env;
}

// False, with the Java exception printed and cleared, when the last call
// threw; `program` and `what` name the call in the message.
inline bool jniCallSucceeded(JNIEnv* env, const char* program, const char* what) {
    if (!env->ExceptionCheck()) return true;
    env->ExceptionDescribe();
    env->ExceptionClear();
    std::fprintf(stderr, "%s: %s failed\n", program, what);
    return false;
}

// Starts the launcher in the JVM through the test's LauncherDriver class
// (`driver`): files in `filesDir`, the package's resources, no apps, the
// bench's fixed clock, a 1080p target. Check for an exception after it.
inline bool startBenchLauncher(JNIEnv* env, jclass driver, const std::string& filesDir) {
    jmethodID start =
        env->GetStaticMethodID(driver, "start", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;JII)V");
    if (!start) return false;
    jstring files = env->NewStringUTF(filesDir.c_str());
    jstring resources = env->NewStringUTF(LUMO_SOURCE_DIR "/Resources");
    jstring apps = env->NewStringUTF("[]");
    env->CallStaticVoidMethod(driver, start, files, resources, apps, jlong{1740794340000LL}, 1920, 1080);
    env->DeleteLocalRef(files);
    env->DeleteLocalRef(resources);
    env->DeleteLocalRef(apps);
    return true;
}
