// The native entries the Java host calls: library load, host messages, and
// the renderer view's entries (surface, frames, pause and resume, touches,
// keys). Which thread calls which, in what order, and what each may do:
// docs/android.md, "The renderer entries".
#include <jni.h>

#include <string>

#include "Classes/Data/HostChannel.h"
#include "Classes/Data/RemoteKeyInput.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "host/jni/GlThread.h"
#include "host/jni/JniEnvironment.h"
#include "host/jni/JniHostChannel.h"
#include "host/jni/JniLog.h"
#include "host/jni/JniRenderRequest.h"
#include "host/jni/RendererSession.h"

namespace {

JniHostChannel jniChannel;

// Runs the tasks other threads queued, after the clock caught up, so what
// they start begins now; the frame after them is drawn.
void runPostedTasks() {
    RendererSession& session = RendererSession::instance();
    session.catchUp();
    if (GlThread::runPosted() && session.isStarted()) engine::Director::getInstance()->setNeedsRedraw();
}

// A key entry: on the GL thread the key is handled now and the answer says
// whether it was; elsewhere it is queued and the answer says whether it is a
// key the launcher handles. False before the launcher has started.
jboolean keyEntry(bool mapped, bool (*handle)(int), int keyCode) {
    if (!GlThread::isClaimed()) return JNI_FALSE;
    if (!GlThread::isCurrent()) {
        if (!mapped) return JNI_FALSE;
        GlThread::post([handle, keyCode] { handle(keyCode); });
        return JNI_TRUE;
    }
    RendererSession& session = RendererSession::instance();
    if (!session.isStarted()) return JNI_FALSE;
    runPostedTasks();
    return handle(keyCode) ? JNI_TRUE : JNI_FALSE;
}

bool longPress(int) { return lumoKeyLongPress(); }

}  // namespace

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

JNIEXPORT void JNICALL Java_com_lumo_platform_Engine_sendMessage(JNIEnv* env, jclass, jstring message) {
    if (!message) {
        return;
    }
    std::string text = JniEnvironment::toUtf8(env, message);
    if (GlThread::isClaimed() && !GlThread::isCurrent()) {
        GlThread::post([text = std::move(text)] { lumoHostMessage(text); });
        return;
    }
    // On the GL thread, or before the renderer started (no engine runs yet).
    runPostedTasks();
    lumoHostMessage(text);
}

JNIEXPORT void JNICALL Java_com_lumo_platform_EngineRenderer_nativeInit(JNIEnv* env, jobject renderer, jint width,
                                                                        jint height, jstring resourceDir) {
    GlThread::claim();
    JniRenderRequest::bind(env, renderer);
    RendererSession& session = RendererSession::instance();
    session.setWakeUpHandler([] { JniRenderRequest::request(); });
    session.init(width, height, JniEnvironment::toUtf8(env, resourceDir));
    runPostedTasks();
}

JNIEXPORT void JNICALL Java_com_lumo_platform_EngineRenderer_nativeResize(JNIEnv*, jobject, jint width, jint height) {
    if (!GlThread::allows("nativeResize")) return;
    RendererSession::instance().resize(width, height);
}

JNIEXPORT jint JNICALL Java_com_lumo_platform_EngineRenderer_nativeRender(JNIEnv*, jobject) {
    if (!GlThread::allows("nativeRender")) return -1;
    runPostedTasks();
    return RendererSession::instance().render();
}

JNIEXPORT void JNICALL Java_com_lumo_platform_EngineRenderer_nativePause(JNIEnv*, jobject) {
    if (!GlThread::allows("nativePause")) return;
    RendererSession::instance().pause();
}

JNIEXPORT void JNICALL Java_com_lumo_platform_EngineRenderer_nativeResume(JNIEnv*, jobject) {
    if (!GlThread::allows("nativeResume")) return;
    RendererSession::instance().resume();
}

JNIEXPORT void JNICALL Java_com_lumo_platform_EngineRenderer_nativeTouch(JNIEnv*, jobject, jint action, jfloat x,
                                                                         jfloat y) {
    if (!GlThread::allows("nativeTouch")) return;
    RendererSession::instance().touch(action, x, y);
}

JNIEXPORT jboolean JNICALL Java_com_lumo_platform_EngineRenderer_nativeKeyDown(JNIEnv*, jobject, jint keyCode) {
    return keyEntry(RemoteKeyInput::engineKeyFor(keyCode).has_value(), &lumoKeyDown, keyCode);
}

JNIEXPORT jboolean JNICALL Java_com_lumo_platform_EngineRenderer_nativeKeyUp(JNIEnv*, jobject, jint keyCode) {
    return keyEntry(RemoteKeyInput::engineKeyFor(keyCode).has_value(), &lumoKeyUp, keyCode);
}

JNIEXPORT jboolean JNICALL Java_com_lumo_platform_EngineRenderer_nativeKeyLongPress(JNIEnv*, jobject) {
    return keyEntry(true, &longPress, 0);
}

}  // extern "C"
