// The native entries the Java host calls: library load, host messages, and
// the renderer view's key-up and long-press notices. All but JNI_OnLoad must
// be called on the engine's UI thread.
#include <jni.h>

#include "Data/HostChannel.h"
#include "Data/RemoteKeyInput.h"
#include "JniEnvironment.h"
#include "JniHostChannel.h"
#include "engine/core/Log.h"

namespace {
JniHostChannel jniChannel;
}

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) {
        return JNI_ERR;
    }
    if (JniEnvironment::attachVm(vm, static_cast<JNIEnv*>(env))) {
        setHostChannel(&jniChannel);
    } else {
        LUMO_LOGE("JNI_OnLoad: host class com/lumo/platform/Engine with request(String) not found");
    }
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    void* env = nullptr;
    if (getHostChannel() == &jniChannel) {
        setHostChannel(nullptr);
    }
    if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) {
        JniEnvironment::detachVm(static_cast<JNIEnv*>(env));
    }
}

JNIEXPORT void JNICALL Java_com_lumo_platform_Engine_sendMessage(JNIEnv* env, jclass,
                                                                 jstring message) {
    if (!message) {
        return;
    }
    lumoHostMessage(JniEnvironment::toUtf8(env, message));
}

JNIEXPORT jboolean JNICALL Java_com_lumo_platform_EngineRenderer_nativeKeyDown(JNIEnv*, jobject,
                                                                               jint keyCode) {
    return lumoKeyDown(keyCode) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_lumo_platform_EngineRenderer_nativeKeyUp(JNIEnv*, jobject,
                                                                             jint keyCode) {
    return lumoKeyUp(keyCode) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_lumo_platform_EngineRenderer_nativeKeyLongPress(JNIEnv*,
                                                                                    jobject) {
    return lumoKeyLongPress() ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
