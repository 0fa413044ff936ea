// The state file in the data directory: what a second run remembers, and
// what happens when the file cannot be read.

#include "host/common/BoxFileError.h"
#include "host/common/BoxState.h"
#include "tests/host_desktop/BoxFixture.h"

using StateTest = BoxFixture;

TEST_F(StateTest, TheFirstRunWritesNothingUntilSomethingChanges) {
    openBox(R"({"apps": [{"pkgName": "com.a"}]})");
    EXPECT_FALSE(std::filesystem::exists(box_->stateFilePath()));
    request(R"({"module":"common","method":"setBootStart","data":{"bootStart":true}})");
    EXPECT_TRUE(std::filesystem::exists(box_->stateFilePath()));
    EXPECT_FALSE(std::filesystem::exists(box_->stateFilePath() + ".tmp")) << "no temporary file is left behind";
}

TEST_F(StateTest, TheStateFileWinsOverTheBoxFileOnTheNextRun) {
    openBox(R"({"apps": [{"pkgName": "com.a"}, {"pkgName": "com.b"}]})");
    request(R"({"module":"common","method":"deleteApp","data":{"pkgName":"com.b"}})");
    // The box file changes between runs; what the viewer did stays.
    writeFile(boxFile(), R"({"apps": [{"pkgName": "com.a"}, {"pkgName": "com.b"}, {"pkgName": "com.c"}]})");
    reopen();
    EXPECT_EQ(request(R"({"module":"app","method":"isPackageInstalled","data":{"pkgName":"com.b"}})"), "false");
    EXPECT_EQ(request(R"({"module":"app","method":"isPackageInstalled","data":{"pkgName":"com.a"}})"), "true");
}

TEST_F(StateTest, AnUnreadableStateFileIsSetAsideAndTheBoxFileUsed) {
    openBox(R"({"apps": [{"pkgName": "com.a"}], "bootStart": true})");
    const std::string state = box_->stateFilePath();
    const std::string broken[] = {"{\"version\":1,\"apps\":[", "{\"version\":1,\"apps\":[{\"type\":\"x\"}]}",
                                  "{\"version\":9}", "[]",
                                  // a million levels deep: this used to crash every start
                                  std::string(1000000, '[') + std::string(1000000, ']')};
    // Each one is kept for a person to look at, none over an earlier one.
    const std::string asideNames[] = {".corrupt", ".corrupt.1", ".corrupt.2", ".corrupt.3", ".corrupt.4"};
    for (size_t i = 0; i < std::size(broken); ++i) {
        SCOPED_TRACE(broken[i].substr(0, 40));
        writeFile(state, broken[i]);
        reopen();
        EXPECT_EQ(request(R"({"module":"common","method":"getBootStart"})"), "true");
        EXPECT_EQ(request(R"({"module":"app","method":"isPackageInstalled","data":{"pkgName":"com.a"}})"), "true");
        EXPECT_EQ(readFile(state + asideNames[i]), broken[i]);
    }
    EXPECT_EQ(readFile(state + ".corrupt"), broken[0]) << "the first one set aside is still there";
}

TEST_F(StateTest, TemporaryFilesOfKilledWritersAreRemovedAtStart) {
    openBox(R"({"bootStart": false})");
    const std::string state = box_->stateFilePath();
    // Left by writers that were killed between writing and renaming: the
    // process ids are of processes that are gone.
    writeFile(state + ".tmp999999999.0", "{\"version\":1");
    writeFile(state + ".tmp999999998.17", "");
    writeFile(dataDir_ + "/other.json.tmp999999999.0", "not ours");  // another file's: left alone
    reopen();
    EXPECT_FALSE(std::filesystem::exists(state + ".tmp999999999.0"));
    EXPECT_FALSE(std::filesystem::exists(state + ".tmp999999998.17"));
    EXPECT_TRUE(std::filesystem::exists(dataDir_ + "/other.json.tmp999999999.0"));
    EXPECT_EQ(request(R"({"module":"common","method":"getBootStart"})"), "false");
}

TEST_F(StateTest, AStateFileBehindALinkIsWrittenWhereTheLinkPoints) {
    openBox(R"({"bootStart": false})");
    const std::string state = box_->stateFilePath();
    const std::string real = dir_ + "/elsewhere/state.json";
    writeFile(real, "");
    std::filesystem::create_directories(dataDir_);
    std::filesystem::create_symlink(real, state);
    request(R"({"module":"common","method":"setBootStart","data":{"bootStart":true}})");
    EXPECT_TRUE(std::filesystem::is_symlink(state)) << "the link itself was replaced";
    EXPECT_NE(readFile(real).find("\"bootStart\":true"), std::string::npos);
    reopen();
    EXPECT_EQ(request(R"({"module":"common","method":"getBootStart"})"), "true");
}
