// The JNI transport inside a real JVM, started in this process with
// -Xcheck:jni (TestJvm); any JVM warning fails the case.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <thread>

#include "Classes/Data/AppInfoData.h"
#include "Classes/Data/HostChannel.h"
#include "Classes/Data/PlatformInterface.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "host/jni/Utf16.h"
#include "tests/host_jni/TestJvm.h"
#include "tests/support/EventCapture.h"

namespace {

// Calls a static method of a test host class: (Ljava/lang/String;)V or ()V.
void callStatic(const char* className, const char* method, const char* signature,
                const std::string* argument = nullptr) {
    JNIEnv* env = testJvm();
    jclass cls = env->FindClass(className);
    ASSERT_NE(cls, nullptr);
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    ASSERT_NE(id, nullptr);
    if (argument) {
        jstring s = javaString(env, *argument);
        env->CallStaticVoidMethod(cls, id, s);
        env->DeleteLocalRef(s);
    } else {
        env->CallStaticVoidMethod(cls, id);
    }
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(cls);
}

jboolean callStaticBool(const char* method, const char* signature, int argument = 0) {
    JNIEnv* env = testJvm();
    jclass cls = env->FindClass("com/lumo/test/EchoHost");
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
        ASSERT_NE(testJvm(), nullptr) << "the JVM did not start";
        callStatic("com/lumo/test/EchoHost", "install", "()V");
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
    const std::string json = R"({"module":"wifi","method":"forget","data":{"ssid":"家里的网络 📶 \"q\""}})";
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
    callStatic("com/lumo/test/EchoHost", "sendAppAdded", "(Ljava/lang/String;)V", &sent);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(package, "com.tv");
    EXPECT_EQ(label, sent);
    callStatic("com/lumo/test/EchoHost", "sendNull", "()V");  // dropped quietly
    EXPECT_EQ(added.count(), 1);
}

TEST_F(JvmTest, KeyEntriesBeforeTheRendererStartsAnswerFalse) {
    // No nativeInit has run: nothing is there to handle a key. (With the
    // renderer running, LauncherJvmTest and JavaHostTest press keys.)
    EventCapture up("onAndroidKeyUp");
    EventCapture longPress("keyboardKeyLongPress");
    int pressed = 0;
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&](engine::KeyCode, engine::Event*) { ++pressed; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keyboard, 1);
    EXPECT_FALSE(callStaticBool("keyDown", "(I)Z", 19));
    EXPECT_FALSE(callStaticBool("keyUp", "(I)Z", 4));
    EXPECT_FALSE(callStaticBool("longPress", "()Z"));
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(up.count(), 0);
    EXPECT_EQ(longPress.count(), 0);
}

TEST_F(JvmTest, ManyRequestsLeaveNoLocalReferenceBehind) {
    // CheckJNI warns as soon as a thread holds more local references than
    // the frame's capacity; one leaked reference a call would pass it within
    // the first few dozen calls.
    JNIEnv* env = testJvm();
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
