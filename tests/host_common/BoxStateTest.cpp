// The box's state record: network ids and its text form (the state file of
// a running simulated box is tried in host_desktop's StateTest).
#include <gtest/gtest.h>

#include <string>

#include "host/common/BoxState.h"
#include "host/common/PasswordDigest.h"

// Feeds state text to the parser and checks what comes back: first that ids for new networks are
// non-negative and unlike the saved ones, then that a state written by toJson and read by parse
// keeps its values. The first test saves the largest int and 0, so counting up from the highest id
// would overflow and 0 is taken too.
TEST(BoxStateTest, NetworkIdsAreAllocatedWithoutOverflow) {
    desktop::BoxState state = desktop::BoxState::parse(
        R"({"version":1,"saved":[{"ssid":"Top","networkId":2147483647},{"ssid":"Zero","networkId":0}]})", "s.json");
    EXPECT_EQ(state.nextNetworkId, 2147483647);
    // Each new id joins the saved list before the next call, so later rounds must also avoid the
    // ids just given.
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
    // Nothing above sets nextNetworkId; the parsed value follows from the saved id, 4 + 1 = 5.
    EXPECT_EQ(back.nextNetworkId, 5) << "new networks never reuse a saved id";
    EXPECT_EQ(back.connectedSsid, "Home");
    EXPECT_EQ(back.launcherVersionCode, 9);
}
