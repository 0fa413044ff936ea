// The native entries the Java host calls: library load, host messages, and
// the renderer view's entries (surface, frames, pause and resume, touches,
// keys). All but JNI_OnLoad must be called on the engine's UI thread, which
// is the host's GL thread.
#include <jni.h>

#include "Data/HostChannel.h"
#include "Data/RemoteKeyInput.h"
#include "JniEnvironment.h"
#include "JniHostChannel.h"
#include "JniLog.h"
#include "JniRenderRequest.h"
#include "RendererSession.h"
#include "engine/core/Log.h"

namespace {
JniHostChannel jniChannel;
}

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    startJniLog();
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
        JniRenderRequest::unbind(static_cast<JNIEnv*>(env));
        JniEnvironment::detachVm(static_cast<JNIEnv*>(env));
    }
}

JNIEXPORT void JNICALL Java_com_lumo_platform_Engine_sendMessage(JNIEnv* env, jclass,
                                                                 jstring message) {
    if (!message) {
        return;
    }
    RendererSession::instance().catchUp();
    lumoHostMessage(JniEnvironment::toUtf8(env, message));
}

JNIEXPORT void JNICALL Java_com_lumo_platform_EngineRenderer_nativeInit(JNIEnv* env, jobject renderer,
                                                                        jint width, jint height,
                                                                        jstring resourceDir) {
    JniRenderRequest::bind(env, renderer);
    RendererSession& session = RendererSession::instance();
    session.setWakeUpHandler([] { JniRenderRequest::request(); });
    session.init(width, height, JniEnvironment::toUtf8(env, resourceDir));
}

JNIEXPORT void JNICALL Java_com_lumo_platform_EngineRenderer_nativeResize(JNIEnv*, jobject, jint width,
                                                                          jint height) {
    RendererSession::instance().resize(width, height);
}

JNIEXPORT jint JNICALL Java_com_lumo_platform_EngineRenderer_nativeRender(JNIEnv*, jobject) {
    return RendererSession::instance().render();
}

JNIEXPORT void JNICALL Java_com_lumo_platform_EngineRenderer_nativePause(JNIEnv*, jobject) {
    RendererSession::instance().pause();
}

JNIEXPORT void JNICALL Java_com_lumo_platform_EngineRenderer_nativeResume(JNIEnv*, jobject) {
    RendererSession::instance().resume();
}

JNIEXPORT void JNICALL Java_com_lumo_platform_EngineRenderer_nativeTouch(JNIEnv*, jobject, jint action,
                                                                         jfloat x, jfloat y) {
    RendererSession::instance().touch(action, x, y);
}

JNIEXPORT jboolean JNICALL Java_com_lumo_platform_EngineRenderer_nativeKeyDown(JNIEnv*, jobject,
                                                                               jint keyCode) {
    RendererSession::instance().catchUp();
    return lumoKeyDown(keyCode) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_lumo_platform_EngineRenderer_nativeKeyUp(JNIEnv*, jobject,
                                                                             jint keyCode) {
    RendererSession::instance().catchUp();
    return lumoKeyUp(keyCode) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_lumo_platform_EngineRenderer_nativeKeyLongPress(JNIEnv*,
                                                                                    jobject) {
    RendererSession::instance().catchUp();
    return lumoKeyLongPress() ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
