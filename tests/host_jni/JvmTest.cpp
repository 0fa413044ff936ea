// The JNI transport inside a real JVM, started in this process with
// -Xcheck:jni. The JVM's own messages (CheckJNI warnings among them) are
// captured through its vfprintf hook; any warning fails the case.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "Data/AppInfoData.h"
#include "Data/CustKeyEventData.h"
#include "Data/HostChannel.h"
#include "Data/PlatformInterface.h"
#include "Utf16.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "support/EventCapture.h"

namespace {

std::mutex jvmOutputMutex;
std::string jvmOutput;

jint JNICALL captureJvmOutput(FILE*, const char* format, va_list args) {
    char line[2048];
    int n = std::vsnprintf(line, sizeof(line), format, args);
    std::lock_guard<std::mutex> lock(jvmOutputMutex);
    jvmOutput += line;
    return n;
}

std::string takeJvmOutput() {
    std::lock_guard<std::mutex> lock(jvmOutputMutex);
    return std::exchange(jvmOutput, {});
}

// One JVM per process (a process cannot start a second one). Loading the
// host class runs its static initialiser, which loads the launcher library.
JNIEnv* jvm() {
    static JNIEnv* env = [] {
        std::string classPath = std::string("-Djava.class.path=") + LUMO_JNI_CLASSES;
        std::string library = std::string("-Dlumo.jni.library=") + LUMO_JNI_LIBRARY;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>(library.c_str()), nullptr},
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
        jclass host = created->FindClass("com/lumo/platform/Engine");
        jmethodID init = host ? created->GetStaticMethodID(host, "sendNull", "()V") : nullptr;
        if (init) {
            created->CallStaticVoidMethod(host, init);   // forces the static initialiser
        }
        if (created->ExceptionCheck()) {
            created->ExceptionDescribe();
            created->ExceptionClear();
        }
        created->DeleteLocalRef(host);
        return created;
    }();
    return env;
}

// Calls a static method of a test host class: (Ljava/lang/String;)V or ()V.
void callStatic(const char* className, const char* method, const char* signature,
                const std::string* argument = nullptr) {
    JNIEnv* env = jvm();
    jclass cls = env->FindClass(className);
    ASSERT_NE(cls, nullptr);
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    ASSERT_NE(id, nullptr);
    if (argument) {
        std::u16string text = Utf16::fromUtf8(*argument);
        jstring s = env->NewString(reinterpret_cast<const jchar*>(text.data()),
                                   static_cast<jsize>(text.size()));
        env->CallStaticVoidMethod(cls, id, s);
        env->DeleteLocalRef(s);
    } else {
        env->CallStaticVoidMethod(cls, id);
    }
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(cls);
}

jboolean callStaticBool(const char* method, const char* signature, int argument = 0) {
    JNIEnv* env = jvm();
    jclass cls = env->FindClass("com/lumo/platform/EngineRenderer");
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    jboolean result = env->CallStaticBooleanMethod(cls, id, argument);
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(cls);
    return result;
}

class JvmTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef LUMO_NO_JVM
        GTEST_SKIP() << "a JVM does not run under the address sanitizer";
#endif
        ASSERT_NE(jvm(), nullptr) << "the JVM did not start";
        ASSERT_NE(getHostChannel(), nullptr) << "JNI_OnLoad did not install the channel";
        takeJvmOutput();
    }
    void TearDown() override {
        std::string output = takeJvmOutput();
        EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
        EXPECT_EQ(output.find("FATAL"), std::string::npos) << output;
        PlatformInterface::destroyInstance();
        engine::Director::destroyInstance();
    }
    PlatformInterface* platform() { return PlatformInterface::getInstance(); }
};

// What the test host's echo answers for a request text.
std::string echoOf(const std::string& json) {
    std::u16string units = Utf16::fromUtf8(json);
    size_t codePoints = 0;
    for (char16_t u : units) {
        codePoints += (u < 0xDC00 || u > 0xDFFF) ? 1 : 0;
    }
    return std::to_string(units.size()) + "/" + std::to_string(codePoints) + ":" + json;
}

}  // namespace

TEST_F(JvmTest, RequestsAndRepliesKeepChineseAndEmojiWhole) {
    const std::string json =
        R"({"module":"wifi","method":"forget","data":{"ssid":"家里的网络 📶 \"q\""}})";
    EXPECT_EQ(platform()->request(json.c_str()), echoOf(json));
    // Java builds a reply with a surrogate pair and with a real NUL.
    EXPECT_EQ(platform()->request(R"({"module":"t","method":"astral"})"), "电视 📺");
    EXPECT_EQ(platform()->request(R"({"module":"t","method":"nul"})"), std::string("a\0b", 3));
}

TEST_F(JvmTest, NullRepliesAndHostExceptionsAnswerEmpty) {
    EXPECT_EQ(platform()->request(R"({"module":"t","method":"nullReply"})"), "");
    EXPECT_EQ(platform()->request(R"({"module":"t","method":"throw"})"), "");
    // No exception is left pending: the next request works.
    const std::string json = R"({"module":"common","method":"getFilesDir"})";
    EXPECT_EQ(platform()->request(json.c_str()), echoOf(json));
}

TEST_F(JvmTest, MessageFromJavaReachesItsListener) {
    std::string label;
    std::string package;
    EventCapture added("android.app.add", [&](void* data) {
        auto* app = static_cast<AppInfoData*>(data);
        label = app->getLabel();
        package = app->getPackageName();
        delete app;
    });
    const std::string sent = "电视 📺";
    callStatic("com/lumo/platform/Engine", "sendAppAdded", "(Ljava/lang/String;)V", &sent);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(package, "com.tv");
    EXPECT_EQ(label, sent);
    callStatic("com/lumo/platform/Engine", "sendNull", "()V");   // dropped quietly
    EXPECT_EQ(added.count(), 1);
}

TEST_F(JvmTest, RendererKeyEntriesAnnounceKeys) {
    int keyCode = 0;
    EventCapture up("onAndroidKeyUp", [&](void* data) {
        keyCode = static_cast<int>(static_cast<CustKeyEventData*>(data)->getKeyCode());
    });
    EventCapture longPress("keyboardKeyLongPress");
    int pressed = 0;
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&](engine::KeyCode key, engine::Event*) { pressed = static_cast<int>(key); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keyboard, 1);
    EXPECT_TRUE(callStaticBool("keyDown", "(I)Z", 19));
    EXPECT_EQ(pressed, 161);
    EXPECT_TRUE(callStaticBool("keyUp", "(I)Z", 4));
    EXPECT_EQ(keyCode, 6);
    EXPECT_FALSE(callStaticBool("keyUp", "(I)Z", 24));
    EXPECT_EQ(up.count(), 1);
    EXPECT_TRUE(callStaticBool("longPress", "()Z"));
    EXPECT_EQ(longPress.count(), 1);
}

TEST_F(JvmTest, ManyRequestsLeaveNoLocalReferenceBehind) {
    // CheckJNI warns as soon as a thread holds more local references than
    // the frame's capacity; one leaked reference a call would pass it within
    // the first few dozen calls.
    JNIEnv* env = jvm();
    ASSERT_EQ(env->PushLocalFrame(16), 0);
    const std::string json = R"({"module":"app","method":"openApp","data":{"pkgName":"应用 📺"}})";
    const std::string expected = echoOf(json);
    int mismatches = 0;
    for (int i = 0; i < 100000; ++i) {
        mismatches += platform()->request(json.c_str()) == expected ? 0 : 1;
    }
    env->PopLocalFrame(nullptr);
    EXPECT_EQ(mismatches, 0);
}

TEST_F(JvmTest, OtherThreadsAreAttachedOnDemand) {
    std::string reply;
    const std::string json = R"({"module":"common","method":"getChannel"})";
    std::thread worker([&] { reply = getHostChannel()->request(json); });
    worker.join();
    EXPECT_EQ(reply, echoOf(json));
}
