// Every screen, built in every language of the package, with its labels
// measured by the text renderer the launcher draws with: each label must stay
// inside the width its layout gives it (its tile, button, focus frame, column
// or row share, and always the screen), and show the chosen table's text.
//
// LUMO_LANGUAGE_SHOTS=DIR also writes each screen as DIR/<language>-<screen>.png
// to look at.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes/Data/AppInfoData.h"
#include "Classes/Data/HostChannel.h"
#include "Classes/Data/VersionUpdateInfo.h"
#include "Classes/Data/WifiDetailData.h"
#include "Classes/Data/WifiInfo.h"
#include "Classes/Data/WifiInfoVec.h"
#include "Classes/apps/ApplicaitonBottomMenuLayer.h"
#include "Classes/apps/ApplicationMenuItemLayer.h"
#include "Classes/common/FittedText.h"
#include "Classes/home/LogoLayer.h"
#include "Classes/home/MainBtnContainerLayer.h"
#include "Classes/home/MainBtnDelegate.h"
#include "Classes/home/MainBtnLayer.h"
#include "Classes/settings/AboutLayer.h"
#include "Classes/settings/BootStartLayer.h"
#include "Classes/settings/CheckUpdateLayer.h"
#include "Classes/settings/SettingItemLayer.h"
#include "Classes/settings/SettingLayer.h"
#include "Classes/settings/UpdateBtnLayer.h"
#include "Classes/settings/UpdateVersionDialog.h"
#include "Classes/settings/WifiInfoLayer.h"
#include "Classes/settings/WifiItemLayer.h"
#include "Classes/settings/WifiLoginLayer.h"
#include "Classes/settings/WifiMainLayer.h"
#include "Classes/wallpaper/WallpaperLayer.h"
#include "Classes/wallpaper/WallpaperPreviewLayer.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/core/ToggleSwitch.h"
#include "engine/headless/OffscreenRenderer.h"
#include "engine/portable/PortableServices.h"
#include "tests/classes_home/HomeTestEnv.h"

using namespace engine;

namespace {

// The part of a round button's diameter a caption may use: the disc narrows
// above and below the text's middle.
constexpr float kDiscShare = 0.88f;
// Room kept between a label and its neighbour or frame edge.
constexpr float kGap = 16;

// The node's content rectangle in design-frame units.
Rect worldRect(const Node* node) {
    const Size s = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect(Rect(0, 0, s.width, s.height));
}

bool shownOnScreen(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible() || n->getScaleX() == 0) return false;
    }
    return true;
}

void collectLabels(Node* node, std::vector<Label*>& out) {
    if (auto* label = dynamic_cast<Label*>(node)) out.push_back(label);
    for (Node* child : node->getChildren()) collectLabels(child, out);
}

// The zh-CN table's texts by key, read from its file.
std::map<std::string, std::string> zhCnTexts() {
    std::map<std::string, std::string> texts;
    const std::string path = std::string(LUMO_SOURCE_DIR) + "/Resources/" + LanguageManager::kLanguageFile;
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS || !doc.FirstChildElement()) return texts;
    for (const tinyxml2::XMLElement* e = doc.FirstChildElement()->FirstChildElement("string"); e;
         e = e->NextSiblingElement("string")) {
        if (e->Attribute("key") && e->Attribute("value")) texts[e->Attribute("key")] = e->Attribute("value");
    }
    return texts;
}

class MutedDelegate : public MainBtnDelegate {
public:
    void mainBtnAnimationEnd() override {}
    void mainBtnCallback(int) override {}
};

class LabelFit : public HomeTestEnv, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        PortableServices::install();
        ASSERT_TRUE(LanguageManager::getInstance()->useLanguage(GetParam()));
    }
    void TearDown() override {
        PortableServices::uninstall();
        HomeTestEnv::TearDown();
    }

    static float screenWidth() { return Director::getInstance()->getWinSize().width; }
    static float screenHeight() { return Director::getInstance()->getWinSize().height; }

    // The label in `screen` that shows the text of `key` (`prefix`: its text
    // starts with it), or null with a failure.
    static Label* labelOf(Node* screen, const char* key, bool prefix = false) {
        const std::string text = localText(key);
        std::vector<Label*> labels;
        collectLabels(screen, labels);
        for (Label* label : labels) {
            const std::string& shown = label->getString();
            if (shown == text || (prefix && shown.rfind(text, 0) == 0)) return label;
        }
        ADD_FAILURE() << "no label shows \"" << key << "\" (\"" << text << "\")";
        return nullptr;
    }

    // The label's drawn width must not pass `bound` design units. A caption
    // that shrinks to fit (`fontSize`: its size before) is listed, and must
    // not reach the smallest size, where it would be cut.
    void expectWithin(const Label* label, float bound, const std::string& what, float fontSize = 0) {
        if (!label) return;
        const float width = worldRect(label).size.width;
        EXPECT_LE(width, bound + 0.5f) << what << ": \"" << label->getString() << "\" is " << width
                                       << " wide, its place " << bound;
        if (fontSize > 0 && label->getFontSize() < fontSize) {
            std::printf("[ smaller  ] %s %s: \"%s\" at %.0f%% of its size\n", GetParam().c_str(), what.c_str(),
                        label->getString().c_str(), 100 * label->getFontSize() / fontSize);
            EXPECT_GT(label->getFontSize(), fontSize * fittedtext::kMinScale + 0.5f)
                << what << ": \"" << label->getString() << "\" is cut or nearly: shorten it";
        }
    }
    void expectWithin(Node* screen, const char* key, float bound, const std::string& where) {
        expectWithin(labelOf(screen, key), bound, std::string(key) + " (" + where + ")");
    }
    // A round button's caption within its disc.
    void expectInDisc(const Label* caption, const Node* disc, const std::string& what, float fontSize) {
        if (!caption || !disc) return;
        expectWithin(caption, worldRect(disc).size.width * kDiscShare, what + " (its round button)", fontSize);
    }

    // The room under a focused item between its neighbours' near edges,
    // kGap clear of each: a caption wider would run under another item.
    static float roomBetween(const Node* focused, const Node* before, const Node* after) {
        const Rect f = worldRect(focused);
        float half = screenWidth();
        if (before) half = std::min(half, f.getMidX() - worldRect(before).getMaxX());
        if (after) half = std::min(half, worldRect(after).getMinX() - f.getMidX());
        return 2 * (half - kGap);
    }

    // Every label drawn now lies inside the screen and none shows a
    // not-found text.
    void expectInsideScreen(Node* screen) {
        std::vector<Label*> labels;
        collectLabels(screen, labels);
        for (Label* label : labels) {
            if (label->getString().empty() || !shownOnScreen(label)) continue;
            const Rect r = worldRect(label);
            EXPECT_GE(r.getMinX(), -0.5f) << "\"" << label->getString() << "\" starts off the screen";
            EXPECT_LE(r.getMaxX(), screenWidth() + 0.5f) << "\"" << label->getString() << "\" ends off the screen";
            EXPECT_NE(label->getString(), localText(LanguageManager::kNotFoundKey));
            EXPECT_NE(label->getString(), LanguageManager::kNotFoundText);
            expectFromTheChosenTable(label->getString());
        }
    }

    // A text that is the zh-CN table's for some key, where the chosen table
    // says something else, was looked up before the switch or in the wrong
    // table.
    static void expectFromTheChosenTable(const std::string& shown) {
        static const std::map<std::string, std::string> zh = zhCnTexts();
        if (LanguageManager::getInstance()->currentLanguage() == LanguageManager::kDefaultLanguage) return;
        for (const auto& [key, text] : zh) {
            if (shown == text && shown != localText(key.c_str())) {
                ADD_FAILURE() << "\"" << shown << "\" is the zh-CN text of \"" << key << "\", not this table's \""
                              << localText(key.c_str()) << "\"";
            }
        }
    }

    // Draws the scene as DIR/<language>-<name>.png when LUMO_LANGUAGE_SHOTS
    // names a folder, then checks the screen.
    void finish(Node* screen, const std::string& name) {
        expectInsideScreen(screen);
        const char* dir = std::getenv("LUMO_LANGUAGE_SHOTS");
        if (!dir || !*dir) return;
        std::filesystem::create_directories(dir);
        std::string error;
        auto renderer = OffscreenRenderer::create(OffscreenRenderer::Options{}, &error);
        ASSERT_TRUE(renderer) << error;
        renderer->drawFrame();
        const std::string path = std::string(dir) + "/" + GetParam() + "-" + name + ".png";
        EXPECT_TRUE(renderer->saveScreenshot(path, &error)) << error;
    }
};

// ---------------------------------------------------------------- screens

TEST_P(LabelFit, LogoScreen) {
    LogoLayer* logo = LogoLayer::create();
    root()->addChild(logo, 2);
    expectWithin(logo, "logo_title", screenWidth() - 2 * kGap, "the screen");
    finish(root(), "logo");
}

// The wheel's name runs from the focused button to the screen's right edge;
// "install" and "downloading" sit inside a button's disc.
TEST_P(LabelFit, HomeWheel) {
    MutedDelegate delegate;
    MainBtnContainerLayer* wheel = MainBtnContainerLayer::create();
    wheel->setDelegate(&delegate);
    root()->addChild(wheel);
    wheel->openUpOper();
    advance(0.5);
    for (int turn = 0; turn < wheel->getBtnCount(); ++turn) {
        MainBtnLayer* tile = wheel->getBtn(wheel->getCurOperIndex());
        ASSERT_NE(tile, nullptr);
        const Label* name = tile->getLabel();
        ASSERT_NE(name, nullptr);
        expectWithin(name, screenWidth() - kGap - worldRect(name).getMinX(),
                     "wheel button " + std::to_string(wheel->getCurOperIndex()) + " (to the screen's edge)");
        if (const Label* progress = tile->getProgressLabel(); progress && !progress->getString().empty()) {
            expectInDisc(progress, tile, "progress of button " + std::to_string(wheel->getCurOperIndex()), 36);
        }
        if (turn == 1) finish(root(), "wheel");
        wheel->showDownAnimation();
        advance(0.5);
    }
    MainBtnLayer* tile = wheel->getBtn(wheel->getCurOperIndex());
    for (const char* key : {"install", "downloading"}) {
        tile->setProgressLabel(localText(key));
        advance(0.5);
        expectInDisc(tile->getProgressLabel(), tile, key, 36);
    }
    expectInsideScreen(root());
}

// Only the focused entry shows its caption, centred under it, between its
// neighbours.
TEST_P(LabelFit, GridActionMenu) {
    AppInfoData app;
    app.setLabel("Tunes");
    ApplicaitonBottomMenuLayer* menu = ApplicaitonBottomMenuLayer::create();
    root()->addChild(menu);
    menu->showMenuView(true, &app);
    menu->setMenuItemVisible(true);
    menu->showStartAnimation();
    advance(0.5);
    for (int k = 0; k < menu->getTotoalBtnCount(); ++k) {
        const int at = menu->getCurBtnCount();
        ApplicationMenuItemLayer* entry = menu->getMenuItem(at);
        ASSERT_NE(entry, nullptr);
        expectWithin(entry->getCaption(), roomBetween(entry, menu->getMenuItem(at - 1), menu->getMenuItem(at + 1)),
                     "menu entry " + std::to_string(k) + " (between its neighbours)", 34);
        if (k == 1) finish(root(), "grid-menu");
        menu->rightArrowOper();
        advance(0.5);
    }
    root()->removeChild(menu);
}

// The focused tile's caption, between its neighbours.
TEST_P(LabelFit, SettingsTiles) {
    SettingLayer* settings = SettingLayer::create();
    root()->addChild(settings);
    advance(1);
    for (int k = 0; k < SettingLayer::kTileCount; ++k) {
        const int at = settings->getCurIndex();
        SettingItemLayer* tile = settings->getTile(at);
        ASSERT_NE(tile, nullptr);
        expectWithin(tile->getLabel(), roomBetween(tile, settings->getTile(at - 1), settings->getTile(at + 1)),
                     "settings tile " + std::to_string(k) + " (between its neighbours)", 42);
        if (k == 1) finish(root(), "settings");
        settings->rightArrowOper();
        advance(0.5);
    }
}

// A row: the network's name on the left, the state caption right-aligned in
// the row's right third; the title runs up to the on/off switch.
TEST_P(LabelFit, WifiList) {
    const char* const states[] = {"CONNECTED",  "DISCONNECTED",     "FAILED",        "SCANNING",
                                  "CONNECTING", "OBTAINING_IPADDR", "AUTHENTICATING"};
    auto* list = new WifiInfoVec();
    int id = 0;
    for (const char* state : states) {
        auto* info = new WifiInfo();
        info->setSsid("Home " + std::to_string(id));
        info->setLevel(2);
        info->setLock(true);
        info->setState(state);
        info->setNetworkId(id++);
        list->items.push_back(info);
    }
    WifiMainLayer* screen = WifiMainLayer::create();
    root()->addChild(screen);
    screen->updateScrollView(list);
    advance(0.5);
    finish(root(), "wifi");

    Label* title = screen->getTitleLabel();
    ASSERT_NE(title, nullptr);
    std::vector<Node*> switches;
    float switchLeft = screenWidth();
    for (Node* child : screen->getChildren()) {
        if (dynamic_cast<ToggleSwitch*>(child)) switchLeft = worldRect(child).getMinX();
    }
    expectWithin(title, switchLeft - kGap - worldRect(title).getMinX(), "wifi (up to the switch)");
    for (int row = 0; row < static_cast<int>(std::size(states)); ++row) {
        WifiItemLayer* item = screen->getWifiItem(row);
        ASSERT_NE(item, nullptr);
        expectWithin(item->getConnectLabel(), WifiItemLayer::kWidth / 3,
                     std::string("state ") + states[row] + " (a third of the row)");
    }
}

// The four captions share their row with the address on the right: half of
// it each. The buttons are round.
TEST_P(LabelFit, WifiDetail) {
    for (bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected" : "not connected");
        WifiDetailData detail;
        detail.setSubTitle("Home");
        detail.setSubWifiStatus(connected ? "Status_Connect" : "Status_NoConnect");
        detail.setSubDetailState(connected ? "CONNECTED" : "DISCONNECTED");
        detail.setSubIp("192.168.100.123");
        detail.setSubMask("255.255.255.0");
        detail.setSubGateway("192.168.100.1");
        detail.setSubDnsServer("192.168.100.1");
        WifiInfoLayer* screen = WifiInfoLayer::create();
        root()->addChild(screen);
        screen->showView(&detail);
        const float half = (screenWidth() - 2 * 390) / 2 - kGap;
        for (const char* key : {"ip_addr", "child_code", "default_net", "dns_server"}) {
            expectWithin(screen, key, half, "half the row");
        }
        for (UpdateBtnLayer* button : {screen->getConnectBtn(), screen->getIgnoreBtn()}) {
            if (button) expectInDisc(button->getCaption(), button, "detail button", 40);
        }
        finish(root(), connected ? "wifi-detail-connected" : "wifi-detail");
        root()->removeChild(screen);
    }
}

// The title on the screen; the hints inside their boxes, the connect row as
// wide as a box.
TEST_P(LabelFit, WifiPassword) {
    WifiLoginLayer* screen = WifiLoginLayer::create();
    root()->addChild(screen);
    screen->showTwoEdit(true, true, "Office");
    expectWithin(screen, "network_connect", screenWidth() - 2 * kGap, "the screen");
    for (const char* key : {"user_name", "user_password"}) {
        expectWithin(screen, key, WifiLoginLayer::kBoxWidth - 2 * 30, "inside its box");
    }
    expectWithin(screen->getConnectLabel(), WifiLoginLayer::kBoxWidth - 2 * kGap, "connect_label (a box's width)");
    finish(root(), "wifi-password");
}

// The title shares its row with the switch at the row's right end.
TEST_P(LabelFit, BootStart) {
    BootStartLayer* screen = BootStartLayer::create();
    root()->addChild(screen);
    float switchLeft = screenWidth();
    for (Node* child : screen->getChildren()) {
        if (dynamic_cast<ToggleSwitch*>(child)) switchLeft = worldRect(child).getMinX();
    }
    Label* title = screen->getTitle();
    ASSERT_NE(title, nullptr);
    expectWithin(title, switchLeft - kGap - worldRect(title).getMinX(), "start_up (up to the switch)");
    finish(root(), "boot-start");
}

// Paragraphs over the separator's width; the contact lines end before the
// QR code.
TEST_P(LabelFit, About) {
    AboutLayer* screen = AboutLayer::create();
    root()->addChild(screen);
    expectWithin(screen->getTitle(), AboutLayer::kSeparatorWidth, "about_us (the separator)");
    expectWithin(screen->getTopParagraph(), AboutLayer::kSeparatorWidth, "about_us_content_top (the separator)");
    expectWithin(screen->getBottomParagraph(), AboutLayer::kSeparatorWidth, "about_us_content_bottom (the separator)");
    float qrLeft = screenWidth();
    for (Node* child : screen->getChildren()) {
        if (auto* sprite = dynamic_cast<Sprite*>(child); sprite && sprite->getFileName() == "setting_about_us_qr.jpg") {
            qrLeft = worldRect(sprite).getMinX();
        }
    }
    for (Label* line : {screen->getForumLine(), screen->getQqLine(), screen->getContactLine()}) {
        if (line) expectWithin(line, qrLeft - kGap - worldRect(line).getMinX(), "contact line (up to the QR code)");
    }
    finish(root(), "about");
}

// The update check: the title over the 1200-wide column, round buttons; then
// the download's hide button and the install button.
TEST_P(LabelFit, UpdateScreens) {
    auto* info = new VersionUpdateInfo();
    info->setStatus(0);
    info->setVersionName("1.10.2");
    info->setUpdateInfo("1.\r\n2.");
    info->setUpdateUrl("http://box/launcher.apk");
    info->setMd5("0123abcd");
    CheckUpdateLayer* screen = CheckUpdateLayer::create();
    screen->setVersionUpdateInfo(info);
    screen->showUpdateText();
    root()->addChild(screen);
    expectWithin(labelOf(screen, "update_tip", true), 1200, "update_tip (the column)");
    for (UpdateBtnLayer* button : {screen->getUpdateBtn(), screen->getCancelBtn()}) {
        if (button) expectInDisc(button->getCaption(), button, "update check button", 40);
    }
    finish(root(), "update-check");

    screen->enterArrowOper();  // the download starts: a hide button
    advance(0.2);
    ASSERT_NE(screen->getHideBtn(), nullptr);
    expectInDisc(screen->getHideBtn()->getCaption(), screen->getHideBtn(), "hide", 40);
    lumoHostMessage(
        R"({"module":"update","action":"download","data":{"status":2,"progress":100,"filePath":"/tmp/x.apk"}})");
    advance(0.2);
    ASSERT_NE(screen->getHideBtn(), nullptr);
    EXPECT_EQ(screen->getHideBtn()->getCaption()->getString(), localText("install"));
    expectInDisc(screen->getHideBtn()->getCaption(), screen->getHideBtn(), "install", 40);
    finish(root(), "update-downloaded");
}

// Nothing newer: the two lines of the note column say so.
TEST_P(LabelFit, UpdateCheckWithNothingNewer) {
    auto* info = new VersionUpdateInfo();
    info->setStatus(1);
    CheckUpdateLayer* screen = CheckUpdateLayer::create();
    screen->setVersionUpdateInfo(info);
    screen->showUnUpdateText();
    root()->addChild(screen);
    expectWithin(screen, "update_latest", 1200, "the note column");
    finish(root(), "update-latest");
}

// The dialog: its title over the separator, each option inside the focus
// image behind it.
TEST_P(LabelFit, UpdateDialog) {
    auto* info = new VersionUpdateInfo();
    info->setUpdateInfo("1.\r\n2.");
    info->setVersionCode(99);
    info->setUpdateUrl("http://box/launcher.apk");
    info->setMd5("0123abcd");
    PlatformInterface::getInstance()->showUpdateDialog(info);
    UpdateVersionDialog* dialog = PlatformInterface::getInstance()->getUpdateVersionDialog();
    ASSERT_NE(dialog, nullptr);
    constexpr float kSeparator = 600;
    constexpr float kFocusImage = 240;
    expectWithin(dialog, "update_dialog_title", kSeparator, "the separator");
    expectWithin(dialog, "update_now", kFocusImage - kGap, "the focus image");
    expectWithin(dialog, "not_remind", kFocusImage - kGap, "the focus image");
    finish(root(), "update-dialog");
    dialog->enterArrowOper();  // update now: the download's hide option
    advance(0.2);
    expectWithin(dialog->getHideLabel(), kFocusImage - kGap, "hide (the focus image)");
}

// A toast's box grows with its text; it must stay on the screen with room.
TEST_P(LabelFit, Toasts) {
    for (const char* key : {"download_fail_again", "no_tv_app", "no_video_app", "no_market_app",
                            "wallpaper_list_failed", "wallpaper_image_failed"}) {
        PlatformInterface::getInstance()->showToastLayer(localText(key));
        expectWithin(root(), key, screenWidth() - 4 * 54, "the screen, with the box's margins");
        if (std::string(key) == "no_tv_app") finish(root(), "toast");
        advance(2.5);  // the toast goes
    }
}

// The store itself shows pictures only; the preview's choices sit in a
// 286-wide focus frame, the hint from the cancel frame to the right edge.
TEST_P(LabelFit, WallpaperStoreAndPreview) {
    WallpaperLayer* store = WallpaperLayer::create();
    root()->addChild(store);
    advance(0.5);
    expectInsideScreen(store);

    WallpaperPreviewLayer* preview = WallpaperPreviewLayer::create();
    store->addChild(preview, 5);
    constexpr float kFrame = 286;
    expectWithin(preview->getUseLabel(), kFrame - 2 * 20, "use (the focus frame)");
    expectWithin(preview->getCancelLabel(), kFrame - 2 * 20, "cancel (the focus frame)");
    const float cancelFrameRight = preview->getCancelLabel()->getPositionX() + kFrame / 2;
    expectWithin(preview->getHintLabel(), screenWidth() - 25 - kGap - cancelFrameRight,
                 "up_down_switch_wallpaper (right of the cancel frame)");
    finish(root(), "wallpaper-preview");
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelFit, ::testing::ValuesIn(LanguageManager::tableCodes()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
