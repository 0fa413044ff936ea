// The whole built-in demo (logo, home, wheel, grid, action menu, live TV
// downloading and installed, settings, the wallpaper store) drawn through
// the GLES canvas matches the
// headless launcher's screenshots, which the SDL canvas draws: the demo runs
// once in lumo-launcher and once in this process on a stage that draws into
// an EGL pbuffer, both in simulated time with the same text renderer. The
// status bar is left out: the demo box's clock is the machine's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "DemoScript.h"
#include "engine/headless/EglPbuffer.h"
#include "HeadlessSession.h"
#include "Launcher.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "ScriptStage.h"
#include "engine/core/Director.h"
#include "engine/gles/GlesCanvas.h"
#include "engine/portable/ImageWriter.h"
#include "engine/render/SdlImageDecoder.h"
#include "host/desktop/DesktopBox.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// The demo box's clock is the machine's: the two runs may show another minute.
constexpr int kStatusBarRows = 200;

// HeadlessSession's frames (its simulated time, the box's and the
// launcher's background work finished before each), drawn by the GLES canvas.
class GlesStage : public lumo::ScriptStage {
public:
    GlesStage(engine::EglPbuffer& gl, engine::GlesCanvas& canvas, lumo::HeadlessSession& frames)
        : gl_(gl), canvas_(canvas), frames_(frames) {}

    void frame() override { frames_.frame(); }

    bool saveShot(const std::string& path, std::string* error) override {
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize({kWidth, kHeight});
        gl_.makeCurrent();
        canvas_.setFramebufferSize(kWidth, kHeight);
        canvas_.setViewport({0, 0, kWidth, kHeight}, director->getWinSize());
        canvas_.drawFrame(*director);
        return engine::ImageWriter::savePng(gl_.readPixels(), path, error);
    }

private:
    engine::EglPbuffer& gl_;
    engine::GlesCanvas& canvas_;
    lumo::HeadlessSession& frames_;
};

// The share of pixels below the status bar with a colour channel off by
// more than 32.
double shareOff(const engine::Image& a, const engine::Image& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size() || a.height <= kStatusBarRows) {
        return 1;
    }
    size_t off = 0;
    for (size_t i = static_cast<size_t>(kStatusBarRows) * a.width * 4; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        off += worst > 32 ? 1 : 0;
    }
    return static_cast<double>(off) / (static_cast<double>(a.height - kStatusBarRows) * a.width);
}

class DemoParityTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("lumo_gles_parity_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        if (std::getenv("LUMO_GLES_TEST_SHOTS")) {
            std::printf("the shots are in %s\n", folder_.c_str());
            return;
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path folder_;
};

}  // namespace

TEST_F(DemoParityTest, EveryDemoShotDrawsTheSameThroughTheGlesCanvas) {
    const fs::path sdlShots = folder_ / "sdl";
    const std::string command = std::string(LUMO_LAUNCHER) + " --headless --data-dir " +
                                (folder_ / "sdl-data").string() + " --shots " + sdlShots.string() + " > " +
                                (folder_ / "launcher.log").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::string error;
    // The headless session steps the frames; its SDL renderer draws nothing.
    auto frames = lumo::HeadlessSession::create(&error);
    ASSERT_TRUE(frames) << error;
    auto gl = engine::EglPbuffer::create(kWidth, kHeight, &error);
    ASSERT_TRUE(gl) << error;
    const fs::path glesShots = folder_ / "gles";
    {
        engine::GlesCanvas canvas;
        ASSERT_TRUE(canvas.isValid());
        lumo::LauncherOptions options;
        options.headless = true;
        options.dataDir = (folder_ / "gles-data").string();
        options.shotsDir = glesShots.string();
        options.fillDefaults(true);
        fs::create_directories(glesShots);
        // The launcher goes before the canvas, so its textures' GPU copies
        // are freed while the canvas and its context are there.
        lumo::Launcher launcher(options);
        launcher.prepare();
        launcher.startHost(&lumo::HeadlessSession::simulatedSeconds);
        frames->setHost(launcher.hostLoop());
        launcher.launch();
        GlesStage stage(*gl, canvas, *frames);
        lumo::ScriptRunner runner(stage, "the built-in demo");
        runner.run(lumo::Script::parse(lumo::DemoScript::text(glesShots.string()), "the built-in demo"));
        gl->makeCurrent();
    }
    frames.reset();
    engine::SdlImageDecoder decoder;
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(sdlShots)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        engine::Image sdl, gles;
        ASSERT_TRUE(decoder.decode(entry.path().string(), sdl));
        ASSERT_TRUE(decoder.decode((glesShots / name).string(), gles)) << "no GLES shot";
        // Both draw the same text rasters: only rasterising (edges of
        // rotated or scaled images) may differ.
        const double share = shareOff(sdl, gles);
        std::printf("%s: %.3f%% of the pixels off by more than 32\n", name.c_str(), share * 100);
        EXPECT_LT(share, 0.0005);
        ++compared;
    }
    EXPECT_GE(compared, 9);
}
