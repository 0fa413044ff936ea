// settings_shots: opens the settings menu headless from the home screen,
// moves through its tiles and opens its pages, writing screenshots to a
// folder for a person to look at.
//
//   settings_shots [folder]      (default: /tmp/settings-shots)
//
// Shots: the menu popping in, each tile focused, a focus move half-way, the
// boot-start page with the switch on and after OK, the about page, the update
// check with an offer, during its download, ready to install, with no update
// and with a changelog too long for its rows, scrolled.

#include <cstdio>
#include <filesystem>
#include <string>

#include "Classes/Data/HostChannel.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/StoredSettings.h"
#include "tools/common/ShotSession.h"
#include "Classes/home/MainBtnContainerLayer.h"
#include "Classes/home/MainLayer.h"

using namespace engine;

namespace {

// Knows the time, a Wi-Fi signal, no installed apps, and that the launcher
// starts at boot.
class ShotHost : public HostChannel {
public:
    std::string request(const std::string& json) override {
        if (json.find(R"("getTime")") != std::string::npos) return "1427767140000";
        if (json.find(R"("getWifiTitle")") != std::string::npos) return "Status_RSSI_2";
        if (json.find(R"("getAppList")") != std::string::npos) return R"({"data":{"list":[]}})";
        if (json.find(R"("getBootStart")") != std::string::npos) return "true";
        return "";
    }
};

constexpr int kSettingsButton = 1;

// The host's answers to the settings screen's update check.
constexpr const char* kOffer =
    R"({"module":"update","action":"checkUpdate","data":{"tag":"update.layer.tag","status":0,)"
    R"("versionCode":12,"versionName":"1.1.0","updateUrl":"http://box/launcher.apk","md5":"0123abcd",)"
    R"("updateInfo":"1. 主菜单动画更流畅\r\n2. 应用列表打开更快\r\n3. 新增热门壁纸"}})";
// Nine lines, one wider than the content column: more than the six rows fit.
constexpr const char* kLongOffer =
    R"({"module":"update","action":"checkUpdate","data":{"tag":"update.layer.tag","status":0,)"
    R"("versionCode":13,"versionName":"1.2.0","updateUrl":"http://box/launcher.apk","md5":"0123abcd",)"
    R"("updateInfo":"1. 主菜单动画更流畅\r\n2. 应用列表打开更快\r\n3. 新增热门壁纸\r\n4. 无线网络列表刷新后焦点不变\r\n)"
    R"(5. 开关关闭时不再显示绿色\r\n6. 密码输入支持中文和表情符号\r\n7. 返回桌面后状态栏立即刷新\r\n)"
    R"(8. 更新说明过长时可以用上下键滚动查看，这一行特别长，用来检查超出宽度的行会被截断并加上省略号\r\n9. 其他稳定性改进"}})";
constexpr const char* kNoUpdate =
    R"({"module":"update","action":"checkUpdate","data":{"tag":"update.layer.tag","status":1,)"
    R"("versionName":"1.0.0","updateInfo":"当前已是最新版本"}})";

std::string downloadReport(int status, int progress, const std::string& path) {
    return R"({"module":"update","action":"download","data":{"status":)" + std::to_string(status) +
           R"(,"progress":)" + std::to_string(progress) + R"(,"filePath":")" + path + R"("}})";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/tmp/settings-shots";
    ShotHost host;
    ShotSession session("settings_shots", folder, host);
    if (!session.ready()) return 1;
    Director* director = Director::getInstance();
    Layer* root = session.runHomeScene();
    MainLayer* home = MainLayer::create();
    root->addChild(home, 1);

    auto shot = [&](const std::string& name) { session.shot(name); };

    home->getMainBtnContainerLayer()->openUpOper();
    director->advance(0.6);
    home->enterArrowOper(kSettingsButton);   // as a touch on the settings button
    director->advance(0.15);
    shot("01-menu-popping-in.png");
    director->advance(0.5);
    for (int tile = 0; tile < 5; ++tile) {
        if (tile > 0) {
            home->rightArrowOper();
            if (tile == 1) {
                director->advance(0.1);
                shot("02-moving-to-tile-1.png");
            }
            director->advance(0.5);
        }
        shot("03-menu-tile-" + std::to_string(tile) + ".png");
    }
    home->leftArrowOper();   // the about tile back to the update tile
    director->advance(0.5);
    home->leftArrowOper();   // on the boot-start tile
    director->advance(0.5);
    home->enterArrowOper(-1);
    director->advance(0.2);
    shot("04-boot-start-on.png");
    home->enterArrowOper(-1);
    director->advance(0.1);
    shot("05-boot-start-sliding.png");
    director->advance(0.3);
    shot("06-boot-start-off.png");
    home->backArrowOper();
    home->rightArrowOper();
    director->advance(0.5);
    home->rightArrowOper();
    director->advance(0.5);
    home->enterArrowOper(-1);
    director->advance(0.2);
    shot("07-about.png");
    home->backArrowOper();
    director->advance(0.2);
    shot("08-menu-after-back.png");

    // The update check: an offer, its download and install, then no update.
    home->leftArrowOper();   // the about tile back to the update tile
    director->advance(0.5);
    home->enterArrowOper(-1);
    lumoHostMessage(kOffer);
    director->advance(0.2);
    shot("09-update-offer.png");
    home->rightArrowOper();
    director->advance(0.2);
    shot("10-update-cancel-focused.png");
    home->leftArrowOper();
    home->enterArrowOper(-1);
    lumoHostMessage(downloadReport(1, 40, ""));
    director->advance(0.2);
    shot("11-update-downloading.png");
    lumoHostMessage(downloadReport(2, 100, "/files/update/launcher.apk"));
    director->advance(0.2);
    shot("12-update-install.png");
    home->backArrowOper();
    director->advance(0.2);
    home->enterArrowOper(-1);
    lumoHostMessage(kNoUpdate);
    director->advance(0.2);
    shot("13-update-none.png");

    // A long changelog: six rows, a scroll bar, Down for the rest.
    home->backArrowOper();
    director->advance(0.2);
    home->enterArrowOper(-1);
    lumoHostMessage(kLongOffer);
    director->advance(0.2);
    shot("14-update-long-notes.png");
    for (int i = 0; i < 3; ++i) home->downArrowOper();
    director->advance(0.2);
    shot("15-update-long-notes-scrolled.png");

    return session.exitCode();
}
