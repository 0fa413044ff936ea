// What the launcher writes: on a disk that cannot take more nothing the
// viewer chose is lost and a file that could not be written is never
// reported as written; a name that is a link is written where it points.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/app_e2e/LauncherRun.h"
#include "tests/app_e2e/TreeQuery.h"

using e2e::LauncherRun;
using e2e::RunResult;

namespace {

namespace fs = std::filesystem;

TEST(FullDiskTest, AStartThatCannotWriteKeepsTheStoredSettings) {
    LauncherRun run;
    RunResult first = run.runScript("wait 6\n");  // the demo box stores the default apps' names
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string settings = run.readFile("data/settings.db");
    ASSERT_FALSE(settings.empty());

    run.limitFileSize(0);
    RunResult full = run.runScript("wait 1\n");
    EXPECT_EQ(full.exitCode, 1) << full.output;
    EXPECT_NE(full.output.find(run.dataDir() + ": cannot write in the folder"), std::string::npos) << full.output;
    EXPECT_EQ(run.readFile("data/settings.db"), settings);
    for (const auto& entry : fs::directory_iterator(run.dataDir())) {
        EXPECT_EQ(entry.path().filename().string().find("settings.db.corrupt"), std::string::npos)
            << "an intact settings.db was set aside";
    }

    // The file's bytes stand for its contents: an intact file is neither
    // moved nor rewritten by a run that could not write, and opens again.
    run.limitFileSize(-1);
    RunResult again = run.runScript("wait 1\n");
    EXPECT_EQ(again.exitCode, 0) << again.output;
}

// A screenshot that cannot be written whole fails the run, naming the file,
// and leaves nothing under its name.
void expectShotFails(LauncherRun& run, const std::string& shot) {
    RunResult result = run.runScript("wait 4\nshot " + shot + "\n");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find(run.path("script.txt") + ":2:"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(shot), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("wrote " + shot), std::string::npos) << "reported as written: " << result.output;
    EXPECT_FALSE(fs::exists(shot)) << "a truncated screenshot was left under its name";
}

TEST(FullDiskTest, AShotOntoAFullFilesystemFailsTheRun) {
    LauncherRun run;
    const std::string small = run.path("small");
    fs::create_directories(small);
    if (::geteuid() != 0 || ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here; the file-size limit case stands in";
    }
    expectShotFails(run, small + "/home.png");
    ::umount(small.c_str());
}

TEST(FullDiskTest, AShotPastTheFileSizeLimitFailsTheRun) {
    LauncherRun run;
    run.limitFileSize(100);  // the box's own files fit; a 1920 x 1080 shot does not
    expectShotFails(run, run.path("home.png"));
}

TEST(LinkedOutputTest, ADumpAndShotThroughLinksReplaceTheirTargets) {
    LauncherRun run;
    fs::create_directories(run.path("real"));
    run.writeFile("real/tree.json", "old");
    fs::create_symlink(run.path("real/tree.json"), run.path("tree.json"));
    fs::create_symlink(run.path("real/home.png"), run.path("home.png"));  // not there yet
    RunResult result = run.runScript("wait 1\ndump " + run.path("tree.json") + "\nshot " + run.path("home.png") + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(fs::is_symlink(run.path("tree.json")));
    EXPECT_TRUE(fs::is_symlink(run.path("home.png")));
    EXPECT_TRUE(run.readJson("real/tree.json").IsObject());
    EXPECT_GT(fs::file_size(run.path("real/home.png")), 1000u);
    for (const auto& entry : fs::directory_iterator(run.path("real"))) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "tree.json" || name == "home.png") << "left behind: " << name;
    }
}

// The standard CRC-32 of PNG chunks.
uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

// A real icon whose header then claims 20000 x 20000 (1.6 GB of pixels if
// believed), its checksum mended so that a decoder takes it at its word.
std::string forgedIcon() {
    std::ifstream in(std::string(LUMO_SOURCE_DIR) + "/Resources/ic_launcher.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto put = [&bytes](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
    };
    put(16, 20000);
    put(20, 20000);
    put(29, crc32(bytes.substr(12, 17)));
    return bytes;
}

TEST(ForgedImageTest, AnIconWithAForgedSizeShowsTheDefaultIconAtNoCost) {
    LauncherRun run;
    run.writeFile("forged.png", forgedIcon());
    run.writeBox([&run](rapidjson::Document& box) {
        rapidjson::Value app(rapidjson::kObjectType);
        auto& alloc = box.GetAllocator();
        app.AddMember("pkgName", "com.forged", alloc);
        app.AddMember("label", "Forged", alloc);
        app.AddMember("type", 99, alloc);  // highest category: the grid's first tile
        app.AddMember("iconPath", rapidjson::Value(run.path("forged.png").c_str(), alloc), alloc);
        box["apps"].PushBack(app, alloc);
    });
    RunResult result = run.runScript(
        "wait 4\nkey back\nkey down\nwait 0.8\nkey down\nwait 0.6\nkey down\n"
        "wait 0.6\nkey ok\nwait 1\ndump " +
        run.path("grid.json") + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("forged.png refused"), std::string::npos) << result.output;

    rapidjson::Document grid = run.readJson("grid.json");
    const e2e::Node* tile = e2e::findFirst(grid, "AppItemLayer");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(e2e::labelTexts(*tile).front(), "Forged");
    const e2e::Node* icon = e2e::findFirst(*tile, "Sprite");
    ASSERT_NE(icon, nullptr);
    EXPECT_STRNE((*icon)["image"].GetString(), "forged.png") << "the forged icon was drawn";

    // The launcher is this test's only child: its high-water mark is the
    // children's (a believed header costs 1.7 GB).
    struct rusage children {};
    getrusage(RUSAGE_CHILDREN, &children);
    EXPECT_LT(children.ru_maxrss / 1024, 1024) << "MB at the launcher's peak";
}

// Warnings and errors reach stderr without --verbose: a viewer's settings
// set aside, a state that cannot be saved.
TEST(FullDiskTest, FailuresThatLoseNothingYetAreStillReported) {
    LauncherRun run;
    fs::create_directories(run.dataDir() + "/box-state.json");  // cannot be replaced by a file
    run.writeFile("data/settings.db", "not a database at all");
    const std::string box = run.writeBox();
    RunResult demo =
        run.launch({"--headless", "--box", box, "--data-dir", run.dataDir(), "--shots", run.path("shots")});
    EXPECT_EQ(demo.exitCode, 0) << demo.output;
    EXPECT_NE(demo.output.find("moved it to " + run.dataDir() + "/settings.db.corrupt"), std::string::npos)
        << demo.output;
    EXPECT_NE(demo.output.find("cannot write " + run.dataDir() + "/box-state.json"), std::string::npos)
        << "the demo installs live TV's app, which the box fails to save: " << demo.output;
    EXPECT_EQ(demo.output.find("[I]"), std::string::npos) << "info lines only with --verbose";
}

}  // namespace
