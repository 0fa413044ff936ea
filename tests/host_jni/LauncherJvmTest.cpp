// The whole launcher in a real JVM, through the renderer entries only: the
// reference Java host (host/jni/java) runs it on a render thread with an EGL
// pbuffer context, answers its requests and sends its messages. The frames
// read back from the pbuffer are compared with the headless launcher's
// screenshots of the same states, drawn by the same canvas and text renderer
// from a box file that says what the Java host answers.
#include <gtest/gtest.h>
#include <jni.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Scene.h"
#include "engine/gles/GlesCanvas.h"
#include "host/jni/RendererSession.h"
#include "host/jni/Utf16.h"
#include "tests/host_jni/TestJvm.h"
#include "tests/support/RealTime.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// The status bar's clock and date follow the time the frame was drawn at.
constexpr int kStatusBarRows = 200;
constexpr long long kClockMillis = 1740794340000LL;  // 2025-03-01T01:59:00Z
constexpr int kAndroidDown = 20;
// The JNI and headless sessions draw with the same canvas, text renderer and
// decoders into the same kind of context: their frames are the same pixels.
constexpr int kWorstChannelAllowed = 0;

std::string iconPath(const char* name) { return std::string(LUMO_SOURCE_DIR) + "/host/desktop/demo/icons/" + name; }

// The installed apps, as the Java host and the box file both give them.
std::string appsJson() {
    return R"([{"pkgName":"com.example.movies","className":"com.example.movies.Main","label":"Movie Night",)"
           R"("iconPath":")" +
           iconPath("movies.png") +
           R"(","type":5,"verName":"3.2.0","verCode":320},)"
           R"({"pkgName":"com.example.tunes","className":"com.example.tunes.Player","label":"Tunes",)"
           R"("iconPath":")" +
           iconPath("music.png") + R"(","type":4,"verName":"4.1","verCode":41}])";
}

std::string liveTvInstalled() {
    return R"({"module":"app","action":"onAppAdd","data":{"pkgName":"com.lumo.livetv",)"
           R"("className":"com.lumo.livetv.Channels","label":"Lumo Live","iconPath":")" +
           iconPath("livetv.png") + R"(","type":5,"verName":"1.0","verCode":1}})";
}

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first
};

// The test's own PNG reading and writing (libpng's simplified API): the
// launcher's copy lives inside liblumo_jni.so.
Frame loadPng(const std::string& path) {
    Frame frame;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return frame;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return frame;
    frame.width = static_cast<int>(image.width);
    frame.height = static_cast<int>(image.height);
    frame.rgba = std::move(rgba);
    return frame;
}

void savePng(const Frame& frame, const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    image.format = PNG_FORMAT_RGBA;
    png_image_write_to_file(&image, path.c_str(), 0, frame.rgba.data(), 0, nullptr);
}

// How far two frames are apart in rows [firstRow, lastRow): the share of
// pixels with a colour channel off by more than 32, and the worst channel.
struct Difference {
    double share = 1;
    int worst = 255;
};

Difference compare(const Frame& a, const Frame& b, int firstRow, int lastRow) {
    Difference d;
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return d;
    size_t off = 0, total = 0;
    d.worst = 0;
    for (int y = firstRow; y < lastRow; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
            int pixelWorst = 0;
            for (size_t c = 0; c < 3; ++c)
                pixelWorst = std::max(pixelWorst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
            d.worst = std::max(d.worst, pixelWorst);
            off += pixelWorst > 32 ? 1 : 0;
            ++total;
        }
    }
    d.share = total ? static_cast<double>(off) / static_cast<double>(total) : 1;
    return d;
}

class LauncherJvmTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef LUMO_NO_JVM
        GTEST_SKIP() << "a JVM does not run under the address sanitizer";
#endif
        env_ = testJvm();
        ASSERT_NE(env_, nullptr) << "the JVM did not start";
        folder_ = fs::temp_directory_path() / ("lumo_jvm_launcher_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "files");
        fs::create_directories(folder_ / "reference");
        if (const char* keep = std::getenv("LUMO_JVM_TEST_FRAMES")) framesDir_ = keep;
        driver_ = env_->FindClass("com/lumo/test/LauncherDriver");
        ASSERT_NE(driver_, nullptr);
        takeJvmOutput();
    }

    void TearDown() override {
        if (!env_) return;
        callVoid("stop");
        // The render thread and its context are gone; the launcher goes too.
        RendererSession::instance().shutdown();
        if (driver_) env_->DeleteLocalRef(driver_);
        std::string output = takeJvmOutput();
        EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
        EXPECT_EQ(output.find("FATAL"), std::string::npos) << output;
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // The headless launcher's screenshots of the states the test visits, on
    // a box with the language and zone the JVM is given (setLocale).
    void makeReferenceShots(const std::string& locale = "zh-CN", const std::string& zone = "Asia/Shanghai") {
        const fs::path box = folder_ / "box.json";
        std::ofstream(box) << R"({"clock":"2025-03-01T01:59:00Z","channel":"reference","locale":")" << locale
                           << R"(","timeZone":")" << zone << R"(","apps":)" << appsJson()
                           << R"(,"wifi":{"enabled":true,"networks":[{"ssid":"Home","level":2,"security":2,)"
                           << R"("password":"home-password","connected":true}]}})";
        const fs::path shots = folder_ / "reference";
        std::ofstream(folder_ / "script.txt") << "shot " << (shots / "logo.png").string() << "\n"
                                              << "wait 4\nshot " << (shots / "home.png").string() << "\n"
                                              << "key down\nwait 1.5\nshot " << (shots / "wheel.png").string() << "\n"
                                              << "host " << liveTvInstalled() << "\n"
                                              << "wait 1\nshot " << (shots / "installed.png").string() << "\n";
        const std::string command = std::string(LUMO_LAUNCHER) + " --headless --box " + box.string() + " --script " +
                                    (folder_ / "script.txt").string() + " --data-dir " +
                                    (folder_ / "box-data").string() + " > " + (folder_ / "launcher.log").string() +
                                    " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    jmethodID method(const char* name, const char* signature) {
        jmethodID id = env_->GetStaticMethodID(driver_, name, signature);
        EXPECT_NE(id, nullptr) << name;
        return id;
    }
    void checkException(const char* name) {
        if (env_->ExceptionCheck()) {
            env_->ExceptionDescribe();
            env_->ExceptionClear();
            ADD_FAILURE() << "LauncherDriver." << name << " threw";
        }
    }
    void callVoid(const char* name) {
        env_->CallStaticVoidMethod(driver_, method(name, "()V"));
        checkException(name);
    }
    void callVoid(const char* name, int argument) {
        env_->CallStaticVoidMethod(driver_, method(name, "(I)V"), argument);
        checkException(name);
    }
    void callVoid(const char* name, const std::string& argument) {
        jstring text = javaString(env_, argument);
        env_->CallStaticVoidMethod(driver_, method(name, "(Ljava/lang/String;)V"), text);
        env_->DeleteLocalRef(text);
        checkException(name);
    }
    long long callLong(const char* name) {
        jlong value = env_->CallStaticLongMethod(driver_, method(name, "()J"));
        checkException(name);
        return value;
    }

    void setLocale(const std::string& tag, const std::string& zone) {
        jstring javaTag = javaString(env_, tag);
        jstring javaZone = javaString(env_, zone);
        env_->CallStaticVoidMethod(driver_, method("setLocale", "(Ljava/lang/String;Ljava/lang/String;)V"), javaTag,
                                   javaZone);
        checkException("setLocale");
        env_->DeleteLocalRef(javaTag);
        env_->DeleteLocalRef(javaZone);
    }

    void start() {
        env_->CallStaticVoidMethod(driver_, method("keepFirstFrame", "()V"));
        checkException("keepFirstFrame");
        jstring files = javaString(env_, (folder_ / "files").string());
        jstring resources = javaString(env_, std::string(LUMO_SOURCE_DIR) + "/Resources");
        jstring apps = javaString(env_, appsJson());
        env_->CallStaticVoidMethod(driver_,
                                   method("start", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;JII)V"),
                                   files, resources, apps, static_cast<jlong>(kClockMillis), kWidth, kHeight);
        checkException("start");
        env_->DeleteLocalRef(files);
        env_->DeleteLocalRef(resources);
        env_->DeleteLocalRef(apps);
    }
    bool waitUntilIdle() {
        jboolean idle = env_->CallStaticBooleanMethod(driver_, method("waitUntilIdle", "(J)Z"),
                                                      static_cast<jlong>(15000 * realTimeScale()));
        checkException("waitUntilIdle");
        return idle == JNI_TRUE;
    }
    int renderNow() {
        jint answer = env_->CallStaticIntMethod(driver_, method("renderNow", "()I"));
        checkException("renderNow");
        return answer;
    }
    std::string requests() {
        auto text =
            static_cast<jstring>(env_->CallStaticObjectMethod(driver_, method("requests", "()Ljava/lang/String;")));
        checkException("requests");
        std::string out;
        if (text) {
            const jsize n = env_->GetStringLength(text);
            std::u16string units(static_cast<size_t>(n), u'\0');
            env_->GetStringRegion(text, 0, n, reinterpret_cast<jchar*>(units.data()));
            out = Utf16::toUtf8(units);
            env_->DeleteLocalRef(text);
        }
        return out;
    }
    // The frame on the pbuffer now, or (from "firstFrame") the first one drawn.
    Frame frame(const std::string& name, const char* which = "frame") {
        Frame f;
        auto bytes = static_cast<jbyteArray>(env_->CallStaticObjectMethod(driver_, method(which, "()[B")));
        checkException(which);
        if (!bytes) return f;
        f.width = kWidth;
        f.height = kHeight;
        f.rgba.resize(static_cast<size_t>(env_->GetArrayLength(bytes)));
        env_->GetByteArrayRegion(bytes, 0, static_cast<jsize>(f.rgba.size()), reinterpret_cast<jbyte*>(f.rgba.data()));
        env_->DeleteLocalRef(bytes);
        if (!framesDir_.empty()) savePng(f, framesDir_ + "/jvm-" + name + ".png");
        return f;
    }

    // The frame matches the headless shot of the same state, status bar aside.
    void expectMatchesReference(const Frame& got, const std::string& name) {
        SCOPED_TRACE(name);
        Frame want = loadPng((folder_ / "reference" / (name + ".png")).string());
        ASSERT_EQ(want.width, kWidth) << "no reference shot " << name;
        Difference d = compare(got, want, kStatusBarRows, kHeight);
        std::printf("%s: %.3f%% of the pixels off by more than 32, worst channel %d\n", name.c_str(), d.share * 100,
                    d.worst);
        EXPECT_LE(d.worst, kWorstChannelAllowed) << d.share * 100 << "% of the pixels off by more than 32";
        if (d.worst > kWorstChannelAllowed) {
            savePng(got, (fs::temp_directory_path() / ("lumo-jvm-" + name + ".png")).string());
            savePng(want, (fs::temp_directory_path() / ("lumo-jvm-" + name + "-headless.png")).string());
        }
    }

    static bool contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
    static size_t countOf(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    JNIEnv* env_ = nullptr;
    jclass driver_ = nullptr;
    fs::path folder_;
    std::string framesDir_;
};

}  // namespace

TEST_F(LauncherJvmTest, RunsTheLauncherThroughTheRendererEntries) {
    ASSERT_NO_FATAL_FAILURE(makeReferenceShots());
    setLocale("zh-CN", "Asia/Shanghai");
    start();

    // The first frame is the logo; the host was asked for its files and apps.
    expectMatchesReference(frame("logo", "firstFrame"), "logo");
    EXPECT_TRUE(contains(requests(), "common/getFilesDir"));

    ASSERT_TRUE(waitUntilIdle()) << "the home screen did not come to rest";
    EXPECT_TRUE(contains(requests(), "app/getAppList"));
    expectMatchesReference(frame("home"), "home");

    callVoid("key", kAndroidDown);
    ASSERT_TRUE(waitUntilIdle());
    expectMatchesReference(frame("wheel"), "wheel");

    callVoid("message", liveTvInstalled());
    ASSERT_TRUE(waitUntilIdle());
    const Frame installed = frame("installed");
    expectMatchesReference(installed, "installed");

    {
        SCOPED_TRACE("a tap on the installed live-TV button opens it");
        EXPECT_FALSE(contains(requests(), "app/openApp"));
        // The focused button's centre, in view pixels from the top left.
        env_->CallStaticVoidMethod(driver_, method("tap", "(FF)V"), 224.0f, 855.0f);
        checkException("tap");
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_TRUE(contains(requests(), "app/openApp"));
    }
    {
        SCOPED_TRACE("pause and resume refresh the status bar");
        const size_t timeRequests = countOf(requests(), "time/getTime");
        // Two hours on: the clock that comes back shows another hour.
        env_->CallStaticVoidMethod(driver_, method("setTimeMillis", "(J)V"),
                                   static_cast<jlong>(kClockMillis + 2 * 3600 * 1000LL));
        checkException("setTimeMillis");
        callVoid("pause");
        callVoid("resume");
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_GT(countOf(requests(), "time/getTime"), timeRequests);
        const Frame resumed = frame("resumed");
        EXPECT_GT(compare(resumed, installed, 0, kStatusBarRows).share, 0.0005) << "the clock did not change";
        expectMatchesReference(resumed, "installed");
    }
    {
        SCOPED_TRACE("a new context keeps the screen and draws it again");
        const Frame before = frame("before-new-context");
        const long long rendersBefore = callLong("renderCalls");
        callVoid("replaceContext");
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_GT(callLong("renderCalls"), rendersBefore);
        const Frame after = frame("new-context");
        EXPECT_LE(compare(after, before, 0, kHeight).worst, 1);
    }
    {
        SCOPED_TRACE("a new surface around the same context keeps the GPU copies");
        ASSERT_TRUE(waitUntilIdle());
        const engine::GlesCanvas* canvas = RendererSession::instance().canvas();
        ASSERT_NE(canvas, nullptr);
        const Frame before = frame("before-new-surface");
        const unsigned uploads = canvas->uploadCount();
        const size_t live = canvas->liveTextureCount();
        for (int i = 0; i < 3; ++i) callVoid("renewSurface");
        ASSERT_TRUE(waitUntilIdle());
        // Forgotten textures would upload again (and the old GPU copies leak).
        EXPECT_EQ(canvas->uploadCount(), uploads);
        EXPECT_EQ(canvas->liveTextureCount(), live);
        EXPECT_LE(compare(frame("new-surface"), before, 0, kHeight).worst, 1);
    }
    {
        SCOPED_TRACE("an idle home screen asks for no frame and draws none");
        engine::Director* director = engine::Director::getInstance();
        const long long renders = callLong("renderCalls");
        const unsigned ticks = director->getFrameCount();
        const unsigned drawn = RendererSession::instance().framesDrawn();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_EQ(callLong("renderCalls"), renders);
        EXPECT_EQ(director->getFrameCount(), ticks);
        // Asked anyway, it steps the clock and still draws nothing.
        EXPECT_EQ(renderNow(), -1);
        EXPECT_EQ(RendererSession::instance().framesDrawn(), drawn);
    }
    {
        SCOPED_TRACE("a worker's result wakes the idle host");
        const long long renders = callLong("renderCalls");
        std::atomic<bool> ran{false};
        std::thread worker([&] { engine::Director::getInstance()->postToUiThread([&] { ran = true; }); });
        worker.join();
        for (int i = 0; i < 250 && !ran; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(ran) << "the render thread was not asked to render";
        EXPECT_GT(callLong("renderCalls"), renders);
    }
}

// The status bar's clock digits and date, read from the launcher's tree
// (it runs in this process; the render thread is at rest when asked).
std::string statusBarText(const engine::Node* node) {
    if (std::string(node->getTypeName()) == "MainStatusBarLayer") {
        std::string text;
        for (int tag = 1; tag <= 4; ++tag) {
            if (auto* digit = dynamic_cast<const engine::Label*>(node->getChildByTag(tag))) text += digit->getString();
        }
        for (const engine::Node* child : node->getChildren()) {
            auto* label = dynamic_cast<const engine::Label*>(child);
            if (label && child->getTag() == engine::Node::INVALID_TAG && label->getString() != ":") {
                text += " " + label->getString();
            }
        }
        return text;
    }
    for (const engine::Node* child : node->getChildren()) {
        std::string text = statusBarText(child);
        if (!text.empty()) return text;
    }
    return "";
}

TEST_F(LauncherJvmTest, TheJavaHostsLocaleAndZoneGiveTheLanguageAndTheClock) {
    // The JVM says Japanese in Tokyo (+9 h): the home screen is the headless
    // launcher's on a box saying the same, and the clock shows Tokyo's time.
    ASSERT_NO_FATAL_FAILURE(makeReferenceShots("ja-JP", "Asia/Tokyo"));
    setLocale("ja-JP", "Asia/Tokyo");
    start();
    ASSERT_TRUE(waitUntilIdle()) << "the home screen did not come to rest";
    EXPECT_TRUE(contains(requests(), "common/getLocale"));
    EXPECT_TRUE(contains(requests(), "time/getUtcOffset"));
    expectMatchesReference(frame("home-ja"), "home");
    // 2025-03-01 01:59 UTC is 10:59 on 1 March in Tokyo (09:59 in Shanghai).
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    const std::string bar = statusBarText(scene);
    EXPECT_EQ(bar.substr(0, 4), "1059") << bar;
    EXPECT_NE(bar.find("3"), std::string::npos) << bar;
}
