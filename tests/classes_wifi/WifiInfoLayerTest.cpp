// The detail screen of a saved network: its rows, its one or two buttons,
// the focus between them and the request OK sends, also when opened from
// the list.

#include "tests/classes_wifi/WifiFixture.h"

#include "Classes/settings/UpdateBtnLayer.h"
#include "Classes/settings/WifiInfoLayer.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

namespace {

// Opens detail screens from made-up records and reads back what they show. The tests judge a
// button by its look, since background, tint and scale together tell which one has the focus, and
// judge OK by the request that reaches the fake host.
class WifiInfoTest : public WifiFixture {
protected:
    // Status and state are the two inputs that decide between one button and two; the rest is
    // fixed. The record is a local and is gone on return, so the screen has to take what it needs
    // during showView.
    WifiInfoLayer* makeDetail(const std::string& status, const std::string& state) {
        WifiDetailData detail;
        detail.setSubTitle("home");
        detail.setSubWifiStatus(status);
        detail.setSubDetailState(state);
        detail.setSubIp("192.168.1.20");
        detail.setSubMask("255.255.255.0");
        detail.setSubGateway("192.168.1.1");
        detail.setSubDnsServer("192.168.1.2");
        WifiInfoLayer* screen = WifiInfoLayer::create();
        screen->showView(&detail);
        scene_->addChild(screen);
        return screen;
    }
    static std::vector<std::string> texts(const engine::Node* screen) {
        std::vector<std::string> found;
        for (const engine::Node* child : screen->getChildren()) {
            // Looks at direct children alone, in child order. Button captions sit deeper, inside
            // their UpdateBtnLayer, and so do not appear in the result.
            if (auto* label = dynamic_cast<const engine::Label*>(child)) found.push_back(label->getString());
        }
        return found;
    }
    // All three signs must agree: the plain background image, tinted with the button's colour, and
    // the enlarged scale. A button left half changed fails both this and plainLook.
    static bool focusedLook(const UpdateBtnLayer* button, const engine::Color3B& colour) {
        return button->getBackground()->getFileName() == "icon_bg_color.png" &&
               button->getBackground()->getColor() == colour && button->getScale() == UpdateBtnLayer::kFocusedScale;
    }
    static bool plainLook(const UpdateBtnLayer* button) {
        return button->getBackground()->getFileName() == "main_icon_logo_bg.png" &&
               button->getBackground()->getColor() == engine::Color3B::WHITE && button->getScale() == 1.0f;
    }
    const engine::Color3B green{101, 191, 97};
    const engine::Color3B red{244, 71, 37};
};

TEST_F(WifiInfoTest, ShowsTheNameAndTheFourRows) {
    WifiInfoLayer* screen = makeDetail("Status_RSSI_2", "CONNECTED");
    // The order is that of the children: four captions, then the name, then the four values. A
    // caption and its value are therefore five places apart.
    const std::vector<std::string> expected = {"IP address",   "Mask",          "Gateway",     "DNS",        "home",
                                               "192.168.1.20", "255.255.255.0", "192.168.1.1", "192.168.1.2"};
    EXPECT_EQ(texts(screen), expected);
    EXPECT_EQ(screen->getSsid(), "home");
}

TEST_F(WifiInfoTest, ConnectedNetworkHasOnlyTheIgnoreButton) {
    WifiInfoLayer* screen = makeDetail("Status_RSSI_2", "CONNECTED");
    ASSERT_EQ(screen->getTotalBtnCount(), 1);
    ASSERT_EQ(screen->getConnectBtn(), nullptr);
    UpdateBtnLayer* ignore = screen->getIgnoreBtn();
    ASSERT_NE(ignore, nullptr);
    EXPECT_EQ(ignore->getCaption()->getString(), "Forget");
    EXPECT_TRUE(focusedLook(ignore, red));
    // The button's position is its left edge, so half a side is added to compare its middle with
    // the middle of the screen.
    EXPECT_FLOAT_EQ(ignore->getPositionX() + UpdateBtnLayer::kSide / 2, width() / 2);
    // With one button neither arrow may move the index from 0, since there is no second button to
    // reach.
    screen->leftArrowOper();
    screen->rightArrowOper();
    EXPECT_EQ(screen->getCurBtnIndex(), 0);
    screen->enterArrowOper();
    ASSERT_EQ(host_.requestsFor("wifi", "forget").size(), 1u);
    EXPECT_EQ(member(host_.lastRequest(), "ssid"), "home");
}

TEST_F(WifiInfoTest, StatusOffOrNoConnectCountsAsNotConnected) {
    // The state says connected in both rounds, so it is the status that must overrule it.
    for (const char* status : {"Status_OFF", "Status_NoConnect"}) {
        SCOPED_TRACE(status);
        EXPECT_EQ(makeDetail(status, "CONNECTED")->getTotalBtnCount(), 2);
    }
    // The reverse case: a good status does not help when the state is not connected. Both must
    // agree for the single button.
    EXPECT_EQ(makeDetail("Status_RSSI_1", "DISCONNECTED")->getTotalBtnCount(), 2);
}

TEST_F(WifiInfoTest, PairMovesTheFocusAndSendsTheFocusedRequest) {
    WifiInfoLayer* screen = makeDetail("Status_NoConnect", "DISCONNECTED");
    UpdateBtnLayer* connect = screen->getConnectBtn();
    UpdateBtnLayer* ignore = screen->getIgnoreBtn();
    ASSERT_TRUE(connect && ignore);
    EXPECT_EQ(connect->getCaption()->getString(), "Connect");
    EXPECT_EQ(ignore->getCaption()->getString(), "Forget");
    EXPECT_FLOAT_EQ(connect->getPositionX(), 732);
    EXPECT_FLOAT_EQ(ignore->getPositionX(), 1050);
    EXPECT_TRUE(focusedLook(connect, green));
    EXPECT_TRUE(plainLook(ignore));

    screen->leftArrowOper();  // already leftmost
    EXPECT_EQ(screen->getCurBtnIndex(), 0);
    screen->rightArrowOper();
    EXPECT_EQ(screen->getCurBtnIndex(), 1);
    EXPECT_TRUE(plainLook(connect));
    EXPECT_TRUE(focusedLook(ignore, red));
    // Moving the focus redraws the button with an empty caption, which must leave the old text
    // alone.
    EXPECT_EQ(ignore->getCaption()->getString(), "Forget");  // kept by the empty caption
    screen->rightArrowOper();
    EXPECT_EQ(screen->getCurBtnIndex(), 1);
    screen->enterArrowOper();
    // Counts the whole test so far, so the arrow presses before it sent nothing of this kind.
    EXPECT_EQ(host_.requestsFor("wifi", "forget").size(), 1u);

    screen->leftArrowOper();
    EXPECT_TRUE(focusedLook(connect, green));
    // The same key now sends a different request, because the focus is back on the left button.
    screen->enterArrowOper();
    ASSERT_EQ(host_.requestsFor("wifi", "connectDidozi").size(), 1u);
    EXPECT_EQ(member(host_.lastRequest(), "ssid"), "home");
}

TEST_F(WifiInfoTest, NoRecordShowsCaptionsOnlyAndSendsNothing) {
    WifiInfoLayer* screen = WifiInfoLayer::create();
    screen->showView(nullptr);
    // The four captions do not need a record; the name and the values do.
    EXPECT_EQ(texts(screen).size(), 4u);
    EXPECT_EQ(screen->getTotalBtnCount(), 0);
    // With no buttons there is no index to move and no request to choose, so both keys must pass
    // without effect.
    screen->rightArrowOper();
    screen->enterArrowOper();
    EXPECT_TRUE(host_.requests.empty());
}

TEST_F(WifiInfoTest, ListOpensTheDetailOfASavedNetworkAndClosesItAfterOk) {
    host_.reply("wifi", "getAccessPointBySSID",
                R"({"data":{"sub_title":"office","sub_wifiStatus":"Status_NoConnect",)"
                R"("sub_detailState":"DISCONNECTED","sub_security":2,"sub_ip":"10.0.0.5"}})");
    // The local name hides the fixture's list() function, which is why the next line calls it
    // through this.
    WifiMainLayer* list = makeScreen(0);
    // The id 12 makes the network a saved one, so OK opens the detail and not the password screen.
    list->updateScrollView(this->list({{"office", 2, true, "DISCONNECTED", 12}}));
    list->downArrowOper();
    list->enterArrowOper();
    WifiInfoLayer* detail = list->getWifiInfoLayer();
    ASSERT_NE(detail, nullptr);
    // at() throws when no request was recorded, which fails the test instead of reading past the
    // end.
    EXPECT_EQ(member(host_.requestsFor("wifi", "getAccessPointBySSID").at(0), "ssid"), "office");
    EXPECT_EQ(detail->getParent(), list);
    EXPECT_EQ(detail->getLocalZOrder(), 11);
    EXPECT_EQ(list->getWifiLoginLayer(), nullptr);

    // While it is open, Up and Down are ignored and Left and Right reach it.
    list->upArrowOper();
    // Had Up reached the list, the index would have gone from 1 to 0.
    EXPECT_EQ(list->getCurIndex(), 1);
    list->rightArrowOper();
    EXPECT_EQ(detail->getCurBtnIndex(), 1);
    // Brings the focus back to connect, so that the OK after it does not send the forget request.
    list->leftArrowOper();
    list->enterArrowOper();  // connect, then the screen closes
    EXPECT_EQ(member(host_.requestsFor("wifi", "connectDidozi").at(0), "ssid"), "office");
    EXPECT_EQ(list->getWifiInfoLayer(), nullptr);
    EXPECT_EQ(detail->getParent(), nullptr);
}

}  // namespace
