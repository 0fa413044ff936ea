// The password screen: which rows the network's security asks for, the
// focus frame, typing (the password box shows dots), the connect request
// and the keyboard on Back.

#include "tests/classes_wifi/WifiFixture.h"

#include "Classes/settings/WifiLoginLayer.h"
#include "engine/core/Label.h"
#include "engine/core/NineSliceSprite.h"
#include "engine/core/TextInputBox.h"

namespace {

// Opens the password screen the way a user does, from the list, and keeps sending the keys to
// list_: while the screen is open they act on its rows, so the tests cover that hand-over too.
class WifiLoginTest : public WifiFixture {
protected:
    void TearDown() override {
        // Which box holds the keyboard is static state, not part of the fixture, so a test that
        // ends while typing would leave its box attached for the next one.
        if (engine::TextInputBox* box = engine::TextInputBox::getAttached()) box->closeKeyboard();
        WifiFixture::TearDown();
    }
    // The list with one unsaved network of `security`, OK pressed on it.
    WifiLoginLayer* openFromList(int security) {
        // The answer must be in place before OK is pressed, because OK on a network asks the host
        // for it. sub_security is spliced in without quotes, so it arrives as a JSON number.
        host_.reply("wifi", "getAccessPointBySSID",
                    R"({"data":{"sub_title":"cafe","sub_security":)" + std::to_string(security) + "}}");
        list_ = makeScreen(0);
        list_->updateScrollView(list({{"cafe", 1, security != 0, "IDLE", -1}}));
        // The focus starts on the switch row at index 0; one Down puts it on the only network.
        list_->downArrowOper();
        list_->enterArrowOper();
        return list_->getWifiLoginLayer();
    }
    float frameY(WifiLoginLayer* screen) const { return screen->getFocusSprite()->getPositionY(); }
    // Rows count from 0 at the top and lie 115 apart, so row 2 is at height() - 395 - 230 =
    // height() - 625.
    float rowY(int row) const { return height() - 395 - 115 * row; }

    WifiMainLayer* list_ = nullptr;
};

TEST_F(WifiLoginTest, SecurityKindChoosesTheBoxes) {
    // Security 0 needs no box, 1 and 2 only a password, 3 both. The code -1 gets both boxes as
    // well.
    struct Case {
        int security;
        bool user;
        bool password;
    } cases[] = {{0, false, false}, {1, false, true}, {2, false, true}, {3, true, true}, {-1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.security);
        WifiLoginLayer* screen = openFromList(c.security);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getParent(), list_);
        EXPECT_EQ(screen->getLocalZOrder(), 11);
        EXPECT_EQ(screen->getSsid(), "cafe");
        EXPECT_EQ(screen->getUserNameBox() != nullptr, c.user);
        EXPECT_EQ(screen->getPasswordBox() != nullptr, c.password);
        // The label always takes a row and each bool adds 0 or 1: security 3 gives 1 + 1 + 1 = 3
        // rows with the label on row 2, security 0 gives one row with the label on row 0.
        const int rows = 1 + c.user + c.password;
        EXPECT_EQ(screen->getBtnCount(), rows);
        EXPECT_FLOAT_EQ(screen->getConnectLabel()->getPositionY(), rowY(rows - 1));
        EXPECT_EQ(screen->getConnectLabel()->getString(), "Connect");
        EXPECT_FLOAT_EQ(frameY(screen), rowY(0));
        if (c.user) {
            EXPECT_EQ(screen->getUserNameBox()->getPlaceHolder(), "User name");
        }
        if (c.password) {
            EXPECT_EQ(screen->getPasswordBox()->getPlaceHolder(), "Password");
            EXPECT_FLOAT_EQ(screen->getPasswordBox()->getPositionY(), rowY(c.user ? 1 : 0));
        }
        // The password screen is a child of the list and goes with it, so the next case opens a
        // fresh pair.
        list_->removeFromParent();
    }
}

TEST_F(WifiLoginTest, OpenNetworkJoinsWithoutABox) {
    WifiLoginLayer* screen = openFromList(0);
    // With the label as the only row, neither key has anywhere to go and the index stays 0.
    list_->upArrowOper();
    list_->downArrowOper();
    EXPECT_EQ(screen->getCurBtnIndex(), 0);
    list_->enterArrowOper();
    ASSERT_EQ(host_.requestsFor("wifi", "connectDidozi").size(), 1u);
    EXPECT_EQ(member(host_.lastRequest(), "ssid"), "cafe");
    EXPECT_TRUE(host_.requestsFor("wifi", "connectSecurity").empty());
    // Sending the request also closes the screen, and the list must drop its pointer to it.
    EXPECT_EQ(list_->getWifiLoginLayer(), nullptr);
}

TEST_F(WifiLoginTest, PasswordIsTypedMaskedAndSentWithoutIdentity) {
    WifiLoginLayer* screen = openFromList(2);
    list_->enterArrowOper();  // OK on the box: keyboard, the screen stays
    EXPECT_EQ(list_->getWifiLoginLayer(), screen);
    EXPECT_TRUE(screen->getKeyShowFlag());
    EXPECT_TRUE(screen->getPasswordBox()->isKeyboardOpen());
    // insertText is static and types into whichever box holds the keyboard. The text and dot
    // checks below depend on it, hence the ASSERT.
    ASSERT_TRUE(engine::TextInputBox::insertText("s3cret"));
    EXPECT_EQ(screen->getPasswordBox()->getText(), "s3cret");
    EXPECT_EQ(screen->getPasswordBox()->getDisplayedText().find("s3cret"), std::string::npos);
    EXPECT_EQ(screen->getPasswordBox()->getDisplayedText(), "●●●●●●");
    EXPECT_TRUE(host_.requestsFor("wifi", "connectSecurity").empty());

    // Moving the focus works while the keyboard is open, and the typed text is still there when
    // the label is pressed.
    list_->downArrowOper();
    EXPECT_FLOAT_EQ(frameY(screen), rowY(1));
    list_->downArrowOper();  // the label is the last row
    EXPECT_EQ(screen->getCurBtnIndex(), 1);
    list_->enterArrowOper();
    const std::vector<std::string> sent = host_.requestsFor("wifi", "connectSecurity");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(member(sent[0], "ssid"), "cafe");
    EXPECT_EQ(member(sent[0], "password"), "s3cret");
    // Without a user-name box the key is left out of the request altogether, unlike an empty
    // field, which is sent as "".
    EXPECT_EQ(member(sent[0], "identify"), "<absent>");
    EXPECT_EQ(list_->getWifiLoginLayer(), nullptr);
}

TEST_F(WifiLoginTest, ThreeRowsSendNameAndPasswordEvenWhenEmpty) {
    WifiLoginLayer* screen = openFromList(3);
    list_->enterArrowOper();
    EXPECT_TRUE(screen->getUserNameBox()->isKeyboardOpen());
    engine::TextInputBox::insertText("anna");
    list_->downArrowOper();
    list_->downArrowOper();
    EXPECT_FLOAT_EQ(frameY(screen), rowY(2));
    // A third Down on the last of three rows must not wrap round or run past index 2.
    list_->downArrowOper();
    EXPECT_EQ(screen->getCurBtnIndex(), 2);
    list_->upArrowOper();
    list_->enterArrowOper();  // the password box takes the keyboard over
    EXPECT_TRUE(screen->getPasswordBox()->isKeyboardOpen());
    EXPECT_FALSE(screen->getUserNameBox()->isKeyboardOpen());
    // From the password box at index 1 back to the label at index 2. Nothing was typed into the
    // password box, so the request carries an empty password.
    list_->downArrowOper();
    list_->enterArrowOper();
    const std::vector<std::string> sent = host_.requestsFor("wifi", "connectSecurity");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(member(sent[0], "identify"), "anna");
    EXPECT_EQ(member(sent[0], "password"), "");
}

TEST_F(WifiLoginTest, BackDetachesTheBoxThatHoldsTheKeyboard) {
    WifiLoginLayer* screen = openFromList(3);
    list_->enterArrowOper();  // user-name box
    list_->downArrowOper();
    list_->downArrowOper();  // focus on the label now
    // Moving the focus away does not close the keyboard, so on Back the box to detach is not the
    // focused row.
    ASSERT_TRUE(screen->getUserNameBox()->isKeyboardOpen());
    screen->backArrowOper();
    EXPECT_EQ(engine::TextInputBox::getAttached(), nullptr);
    EXPECT_FALSE(screen->getKeyShowFlag());
}

}  // namespace
