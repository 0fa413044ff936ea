// home_shots: builds the home screen headless, steps the clock and writes
// screenshots of its states to a folder, for a person to look at.
//
//   home_shots [folder]      (default: /tmp/home-shots)
//
// Shots: the packed home screen, the open wheel with live TV focused, the
// wheel mid-step, a button downloading, the status bar after a roll.

#include <cstdio>
#include <filesystem>
#include <string>

#include "Classes/Data/HostChannel.h"
#include "Classes/Data/PlatformInterface.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/StoredSettings.h"
#include "tools/common/ShotSession.h"
#include "Classes/home/MainBtnContainerLayer.h"
#include "Classes/home/MainLayer.h"
#include "Classes/home/MainStatusBarLayer.h"

using namespace engine;

namespace {

// A host that knows the time (09:59 in UTC+8), a wired network and no
// installed apps, so the app buttons offer their downloads.
class ShotHost : public HostChannel {
public:
    std::string request(const std::string& json) override {
        if (json.find(R"("getTime")") != std::string::npos) return "1427767140000";
        if (json.find(R"("getWifiTitle")") != std::string::npos) return "Status_RSSI_2";
        if (json.find(R"("getAppList")") != std::string::npos) return R"({"data":{"list":[]}})";
        return "";
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/tmp/home-shots";
    ShotHost host;
    ShotSession session("home_shots", folder, host);
    if (!session.ready()) return 1;
    Director* director = Director::getInstance();
    Layer* root = session.runHomeScene();
    MainLayer* home = MainLayer::create();
    root->addChild(home, 1);
    MainBtnContainerLayer* strip = home->getMainBtnContainerLayer();

    auto shot = [&](const std::string& name) { session.shot(name); };

    director->advance(0.1);
    shot("1-packed.png");
    strip->openUpOper();
    director->advance(0.6);
    shot("2-open-live-tv.png");
    strip->showUpAnimation();
    director->advance(0.075);
    shot("3-mid-step.png");
    director->advance(0.4);
    strip->showDownAnimation();   // back to live TV
    director->advance(0.4);
    strip->tvBtnAction();
    director->advance(0.3);
    shot("4-downloading.png");
    home->getMainStatusBarLayer()->showTimeAnimation(1427767200);   // 10:00
    director->advance(0.5);
    shot("5-status-rolling.png");
    director->advance(0.6);
    shot("6-status-after-roll.png");

    return session.exitCode();
}
