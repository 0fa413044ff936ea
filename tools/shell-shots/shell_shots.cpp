// shell_shots: starts the launcher headless on a tiny fixed host and writes
// screenshots of the start-up and the overlays, for a person to look at.
//
//   shell_shots [folder]      (default: /tmp/shell-shots)
//
// Shots: the logo half-way (1.5 s) and at its end (2.95 s), the home screen
// after the hand-over, a toast over it, the loading overlay's wave, and the
// self-update dialog: its offer, a download under way and the install offer.

#include <cstdio>
#include <filesystem>
#include <string>

#include "Classes/Data/HostChannel.h"
#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/Data/VersionUpdateInfo.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/StoredSettings.h"
#include "tools/common/ShotSession.h"
#include "Classes/home/LumoApplication.h"
#include "Classes/settings/UpdateVersionDialog.h"

using namespace engine;

namespace {

// Knows the time (09:59 in UTC+8), a Wi-Fi signal, its files directory and no
// installed apps.
class ShotHost : public HostChannel {
public:
    explicit ShotHost(std::string filesDir) : filesDir_(std::move(filesDir)) {}
    std::string request(const std::string& json) override {
        if (json.find(R"("getTime")") != std::string::npos) return "1427767140000";
        if (json.find(R"("getWifiTitle")") != std::string::npos) return "Status_RSSI_2";
        if (json.find(R"("getFilesDir")") != std::string::npos) return filesDir_;
        if (json.find(R"("getAppList")") != std::string::npos) return R"({"data":{"list":[]}})";
        return "";
    }

private:
    std::string filesDir_;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/tmp/shell-shots";
    std::filesystem::create_directories(folder + "/files");
    ShotHost host(folder + "/files");
    ShotSession session("shell_shots", folder, host);
    if (!session.ready()) return 1;
    LumoApplication application;
    if (!application.onLaunched()) {
        std::fprintf(stderr, "shell_shots: the start hook failed\n");
        return 1;
    }

    Director* director = Director::getInstance();
    auto shot = [&](const std::string& name) { session.shot(name); };

    director->advance(1.5);
    shot("1-logo-1.5s.png");
    director->advance(1.45);
    shot("2-logo-2.95s.png");
    director->advance(0.4);
    shot("3-home.png");
    PlatformInterface* platform = PlatformInterface::getInstance();
    platform->showToastLayer(LanguageManager::getInstance()->getLocalStringByKey("download_fail_again"));
    director->advance(0.5);
    shot("4-toast.png");
    director->advance(2.0);
    platform->showLoadingLayer();
    director->advance(0.3);
    shot("5-loading.png");
    director->advance(0.4);
    shot("6-loading-later.png");
    platform->removeLoadingLayer();

    auto* offer = new VersionUpdateInfo();
    offer->setVersionCode(2);
    offer->setUpdateInfo("1. Faster start-up\r\n2. New hot wallpapers\r\n3. Wi-Fi fixes");
    offer->setUpdateUrl("http://box/launcher.apk");
    platform->showUpdateDialog(offer);
    director->advance(0.2);
    shot("7-update-dialog.png");
    platform->getUpdateVersionDialog()->rightArrowOper();
    director->advance(0.2);
    shot("8-update-dialog-not-remind.png");
    platform->getUpdateVersionDialog()->leftArrowOper();
    platform->getUpdateVersionDialog()->enterArrowOper();
    lumoHostMessage(R"({"module":"update","action":"download","data":{"status":1,"progress":40}})");
    director->advance(0.2);
    shot("9-update-downloading.png");
    lumoHostMessage(R"({"module":"update","action":"download","data":{"status":2,"filePath":"/p.apk"}})");
    director->advance(0.2);
    shot("10-update-install.png");
    platform->removeUpdateDialog();

    return session.exitCode();
}
