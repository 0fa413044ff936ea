// Back through the home screen controller: it closes the innermost Wi-Fi
// screen, one level a press, sending nothing for the nested screens.

#include "tests/classes_wifi/WifiFixture.h"

#include "Classes/home/MainLayer.h"
#include "Classes/settings/SettingLayer.h"
#include "engine/core/TextInputBox.h"

namespace {

// Builds the chain home, settings, Wi-Fi list, as the program nests them, and opens a detail or
// password screen on top. Back is pressed on the home layer alone, so each test shows that the
// press is passed down to the innermost open screen and stops there.
class WifiBackTest : public WifiFixture {
protected:
    void SetUp() override {
        WifiFixture::SetUp();
        home_ = MainLayer::create();
        scene_->addChild(home_);
        setting_ = SettingLayer::create();
        home_->addChild(setting_);
        // Adding the child and registering it are separate steps: the tests read the open screen
        // through the registered pointer, and closing a screen must clear that pointer.
        home_->setSettingLayer(setting_);
        wifi_ = WifiMainLayer::create();
        setting_->addChild(wifi_);
        setting_->setWifiMainLayer(wifi_);
        // The network ids decide what OK opens: row 1 has id 5 and leads to the detail screen, row
        // 2 has id -1 and leads to the password screen.
        wifi_->updateScrollView(list({{"saved", 2, true, "IDLE", 5}, {"locked", 1, true, "IDLE", -1}}));
    }
    void openRow(int row, const char* detailReply) {
        // Must be set before OK, which asks the host for the network's details while opening the
        // screen.
        host_.reply("wifi", "getAccessPointBySSID", detailReply);
        // The focus starts above the first network, so row 1 takes one press down and row 2 takes
        // two.
        for (int i = 0; i < row; ++i) wifi_->downArrowOper();
        wifi_->enterArrowOper();
        // Forgets the requests made by opening, so that later counts hold just what Back sends.
        host_.requests.clear();
    }

    MainLayer* home_ = nullptr;
    SettingLayer* setting_ = nullptr;
    WifiMainLayer* wifi_ = nullptr;
};

TEST_F(WifiBackTest, DetailThenListCloseOneAPress) {
    openRow(1, R"({"data":{"sub_title":"saved"}})");
    WifiInfoLayer* detail = wifi_->getWifiInfoLayer();
    ASSERT_NE(detail, nullptr);
    home_->backArrowOper();
    EXPECT_EQ(wifi_->getWifiInfoLayer(), nullptr);
    EXPECT_EQ(detail->getParent(), nullptr);
    // The list is still registered, so the first press closed one level and not two.
    EXPECT_EQ(setting_->getWifiMainLayer(), wifi_);
    EXPECT_TRUE(host_.requestsFor("wifi", "forget").empty());
    EXPECT_TRUE(host_.requestsFor("wifi", "sendAccessPointChange").empty());

    home_->backArrowOper();  // the list goes, tracking off
    EXPECT_EQ(setting_->getWifiMainLayer(), nullptr);
    const std::vector<std::string> off = host_.requestsFor("wifi", "sendAccessPointChange");
    ASSERT_EQ(off.size(), 1u);
    // The one message must carry false; its count alone would not tell switching off from
    // switching on.
    EXPECT_NE(off[0].find(R"("sendAccessPointChange":false)"), std::string::npos);
}

TEST_F(WifiBackTest, PasswordScreenClosesAndLetsTheKeyboardGo) {
    openRow(2, R"({"data":{"sub_title":"locked","sub_security":2}})");
    WifiLoginLayer* login = wifi_->getWifiLoginLayer();
    ASSERT_NE(login, nullptr);
    // The key goes to the list, which hands it on to the open password screen.
    wifi_->enterArrowOper();  // keyboard on the password box
    ASSERT_NE(engine::TextInputBox::getAttached(), nullptr);
    // Text goes to the attached box, so there is a half-typed password to throw away.
    engine::TextInputBox::insertText("typed");
    home_->backArrowOper();
    EXPECT_EQ(wifi_->getWifiLoginLayer(), nullptr);
    // No box may stay attached once its screen is closed, or later typing would go to a box that
    // has left the scene.
    EXPECT_EQ(engine::TextInputBox::getAttached(), nullptr);
    // Back discards the typed text without trying to join the network.
    EXPECT_TRUE(host_.requestsFor("wifi", "connectSecurity").empty());
    EXPECT_EQ(setting_->getWifiMainLayer(), wifi_);
}

}  // namespace
