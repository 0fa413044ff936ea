// The state file in the data directory: what a second run remembers, and
// what happens when the file cannot be read.

#include "BoxFixture.h"
#include "host/desktop/BoxFileError.h"
#include "host/desktop/BoxState.h"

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
    const char* broken[] = {"{\"version\":1,\"apps\":[", "{\"version\":1,\"apps\":[{\"type\":\"x\"}]}", "{\"version\":9}",
                            "[]"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        writeFile(state, text);
        reopen();
        EXPECT_EQ(request(R"({"module":"common","method":"getBootStart"})"), "true");
        EXPECT_EQ(request(R"({"module":"app","method":"isPackageInstalled","data":{"pkgName":"com.a"}})"), "true");
        EXPECT_EQ(readFile(state + ".corrupt"), text) << "the unreadable file is kept for a person to look at";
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
