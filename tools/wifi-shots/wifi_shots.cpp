// wifi_shots: the Wi-Fi list, a saved network's details and the password
// screen, drawn headless from a small fixed host, for a person to look at.
//
//   wifi_shots [folder]      (default: /tmp/wifi-shots)

#include <cstdio>
#include <filesystem>
#include <string>

#include "Classes/Data/HostChannel.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/TextInputBox.h"
#include "tools/common/ShotSession.h"
#include "Classes/settings/WifiMainLayer.h"

using namespace engine;

namespace {

// Seven networks of every kind: connected, saved, open, locked, busy states
// and an unknown level; the saved one and the locked one answer details.
class ShotHost : public HostChannel {
public:
    std::string request(const std::string& json) override {
        if (json.find(R"("getAccessPoints")") != std::string::npos) {
            return R"({"data":{"list":[)"
                   R"({"ssid":"Living room","level":2,"state":"CONNECTED","lock":true,"networkId":3},)"
                   R"({"ssid":"Office 5G","level":2,"state":"DISCONNECTED","lock":true,"networkId":8},)"
                   R"({"ssid":"Cafe guest","level":1,"state":"IDLE","lock":false,"networkId":-1},)"
                   R"({"ssid":"Neighbour","level":0,"state":"AUTHENTICATING","lock":true,"networkId":-1},)"
                   R"({"ssid":"Hotel lobby","level":1,"state":"OBTAINING_IPADDR","lock":true,"networkId":-1},)"
                   R"({"ssid":"Corp-802.1X","level":0,"state":"FAILED","lock":true,"networkId":-1},)"
                   R"({"ssid":"Far away","level":-1,"state":"SCANNING","lock":true,"networkId":-1}]}})";
        }
        if (json.find(R"("ssid":"Office 5G")") != std::string::npos) {
            return R"({"data":{"sub_title":"Office 5G","sub_security":2,"sub_wifiStatus":"Status_NoConnect",)"
                   R"("sub_detailState":"DISCONNECTED","sub_ip":"0.0.0.0","sub_mask":"255.255.255.0",)"
                   R"("sub_gateway":"192.168.10.1","sub_dnsServer":"192.168.10.1"}})";
        }
        if (json.find(R"("ssid":"Corp-802.1X")") != std::string::npos) {
            return R"({"data":{"sub_title":"Corp-802.1X","sub_security":3}})";
        }
        return "";
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/tmp/wifi-shots";
    ShotHost host;
    ShotSession session("wifi_shots", folder, host);
    if (!session.ready()) return 1;
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    WifiMainLayer* wifi = WifiMainLayer::create();
    scene->addChild(wifi);
    wifi->updateControlSwitch(3);

    auto shot = [&](const std::string& name) { session.shot(name); };
    auto press = [&](void (WifiMainLayer::*key)(), int times) {
        for (int i = 0; i < times; ++i) {
            (wifi->*key)();
            director->advance(0.3);
        }
    };

    director->advance(0.3);
    shot("1-list-switch-row.png");
    press(&WifiMainLayer::downArrowOper, 2);
    shot("2-list-second-row.png");
    press(&WifiMainLayer::downArrowOper, 5);
    shot("3-list-scrolled.png");

    press(&WifiMainLayer::upArrowOper, 5);   // "Office 5G"
    wifi->enterArrowOper();
    director->advance(0.3);
    shot("4-detail-saved.png");
    wifi->rightArrowOper();
    director->advance(0.3);
    shot("5-detail-ignore-focused.png");
    wifi->leftArrowOper();
    wifi->enterArrowOper();   // connect; the detail closes

    press(&WifiMainLayer::downArrowOper, 4);   // "Corp-802.1X"
    wifi->enterArrowOper();
    director->advance(0.3);
    shot("6-password-empty.png");
    wifi->enterArrowOper();   // keyboard on the user-name box
    TextInputBox::insertText("anna");
    wifi->downArrowOper();
    wifi->enterArrowOper();
    TextInputBox::insertText("secret42");
    director->advance(0.3);
    shot("7-password-typed.png");
    if (TextInputBox* box = TextInputBox::getAttached()) box->closeKeyboard();

    // Back to the list, up to the switch row, and Wi-Fi off.
    wifi->removeChild(wifi->getWifiLoginLayer(), true);
    wifi->setWifiLoginLayer(nullptr);
    press(&WifiMainLayer::upArrowOper, 8);
    wifi->enterArrowOper();
    director->advance(0.3);
    shot("8-switch-off.png");

    return session.exitCode();
}
