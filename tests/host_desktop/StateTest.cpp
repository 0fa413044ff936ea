// The state file in the data directory: what a second run remembers, and
// what happens when the file cannot be read.

#include "tests/host_desktop/BoxFixture.h"
#include "host/common/BoxFileError.h"
#include "host/common/BoxState.h"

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
    writeFile(dataDir_ + "/other.json.tmp999999999.0", "not ours");   // another file's: left alone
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

TEST(BoxStateTest, NetworkIdsAreAllocatedWithoutOverflow) {
    desktop::BoxState state = desktop::BoxState::parse(
        R"({"version":1,"saved":[{"ssid":"Top","networkId":2147483647},{"ssid":"Zero","networkId":0}]})", "s.json");
    EXPECT_EQ(state.nextNetworkId, 2147483647);
    for (int i = 0; i < 3; ++i) {
        const int id = state.allocateNetworkId();
        EXPECT_GE(id, 0);
        for (const desktop::SavedNetwork& s : state.saved) EXPECT_NE(s.networkId, id) << "an id in use was handed out";
        state.saved.push_back({"New" + std::to_string(i), id, {}});
    }
}

TEST(BoxStateTest, RoundTripsThroughItsText) {
    desktop::BoxState state;
    desktop::BoxApp app;
    app.pkgName = "com.a";
    app.label = "A \"quoted\" name";
    app.exec = "player --x";
    app.type = 2;
    state.apps.push_back(app);
    state.bootStart = true;
    state.wifiEnabled = false;
    state.saved.push_back({"Home", 4, desktop::PasswordDigest::make("secret")});
    state.connectedSsid = "Home";
    state.launcherVersionCode = 9;
    auto back = desktop::BoxState::parse(state.toJson(), "state.json");
    ASSERT_EQ(back.apps.size(), 1u);
    EXPECT_EQ(back.apps[0].label, app.label);
    EXPECT_EQ(back.apps[0].exec, "player --x");
    EXPECT_EQ(back.apps[0].type, 2);
    EXPECT_TRUE(back.bootStart);
    EXPECT_FALSE(back.wifiEnabled);
    ASSERT_EQ(back.saved.size(), 1u);
    EXPECT_EQ(back.saved[0].networkId, 4);
    EXPECT_TRUE(back.saved[0].passphrase.matches("secret"));
    EXPECT_FALSE(back.saved[0].passphrase.matches("Secret"));
    EXPECT_EQ(back.nextNetworkId, 5) << "new networks never reuse a saved id";
    EXPECT_EQ(back.connectedSsid, "Home");
    EXPECT_EQ(back.launcherVersionCode, 9);
}
