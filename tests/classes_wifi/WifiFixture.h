/*
 * Prepares each Wi-Fi test and gives it builders for its data. SetUp writes images and texts to a
 * scratch directory and then starts a scene, and TearDown drains the pool and destroys the
 * singletons, so that no state passes from one case to the next. Tests describe networks as plain
 * values, turn them into records and lists, and hand those to a screen by raw pointer. Key presses
 * then show up as requests in the fake host, whose JSON can be picked apart with member().
 */
#pragma once
// The fixture of the Wi-Fi screen tests: a fresh engine, PlatformInterface
// and string table per case, a fake host, resources limited to a scratch
// directory holding small images of known sizes and English texts, and a
// running scene to put the screens in.

#include <gtest/gtest.h>

#include "tests/support/ScratchResources.h"

#include <string>
#include <vector>

#include <rapidjson/document.h>
#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/Data/WifiInfo.h"
#include "Classes/Data/WifiInfoVec.h"
#include "Classes/settings/WifiMainLayer.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/TextInputBox.h"
#include "tests/engine_core/ImageFixtures.h"
#include "tests/support/CountedRecord.h"
#include "tests/support/FakeHostChannel.h"

// Records that count their destructions, to check who frees the lists.
using CountedWifi = CountedRecord<WifiInfo>;

// One network in short form. The tests fill it by position, as in {"net0", 2, true, "IDLE", -1},
// so a change in the order of the fields changes what their lists mean.
struct Network {
    std::string ssid;
    int level;
    bool lock;
    std::string state;
    int networkId;
};

class WifiFixture : public ::testing::Test {
protected:
    // Image sizes the geometry checks rely on.
    static constexpr int kCheckWidth = 40;
    static constexpr int kSignalWidth = 50;
    static constexpr int kArrowWidth = 30;

    // The files come before the scene, so that a screen created by a test finds its images and
    // texts already there.
    void SetUp() override {
        write("lumo_launcher_selected_gou.png", fixtures::png(kCheckWidth, 30));
        // The three strengths share one size, so the layout does not shift with a network's level.
        for (const char* signal :
             {"lumo_launcher_wifi_rssi_1.png", "lumo_launcher_wifi_rssi_2.png", "lumo_launcher_wifi_rssi_3.png"}) {
            write(signal, fixtures::png(kSignalWidth, 40));
        }
        write("lumo_launcher_arrow_right.png", fixtures::png(kArrowWidth, 40));
        write("lumo_launcher_wifi_lock.png", fixtures::png(30, 40));
        for (const char* image : {"switch_bg.png", "switch_on_bg.png", "switch_off_bg.png"}) {
            write(image, fixtures::png(100, 50));
        }
        write("switch_on_icon.png", fixtures::png(50, 50));
        write("lumo_setting_focus.png", fixtures::png(60, 60));
        write("lumo_launcher_pop_window_general_edit_normal.png", fixtures::png(60, 60));
        write("blur_bg.jpg", fixtures::jpeg(192, 108));
        for (const char* image : {"main_icon_shadow.png", "icon_bg_color.png", "main_icon_logo_bg.png"}) {
            write(image, fixtures::png(138, 138));
        }
        // The values are English although the file name says zhcn. Expected strings in the tests
        // are these values, for example "Forget" for ignore_net, so a text changed here must be
        // changed there too.
        write("localLanguage/projectLocalString_zhcn.xml", R"(<resources>
            <string key="wifi" value="Wi-Fi"/>
            <string key="connected" value="Connected"/>
            <string key="disconnect" value="Not connected"/>
            <string key="connect_failed" value="Failed"/>
            <string key="connect_scanning" value="Scanning"/>
            <string key="connecting" value="Connecting"/>
            <string key="get_ip_addr" value="Getting address"/>
            <string key="connect_auth" value="Authenticating"/>
            <string key="connect_label" value="Connect"/>
            <string key="ignore_net" value="Forget"/>
            <string key="ip_addr" value="IP address"/>
            <string key="child_code" value="Mask"/>
            <string key="default_net" value="Gateway"/>
            <string key="dns_server" value="DNS"/>
            <string key="network_connect" value="Join network"/>
            <string key="user_name" value="User name"/>
            <string key="user_password" value="Password"/>
        </resources>)");
        // The previous case's TearDown destroyed the Director, so getInstance makes a new one
        // here.
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
    }

    // The pool is drained first, while the singletons still exist, because nodes released by it
    // may use them as they are destroyed. The Director goes last.
    void TearDown() override {
        engine::AutoreleasePool::current().drain();
        PlatformInterface::destroyInstance();
        LanguageManager::destroyInstance();
        engine::Director::destroyInstance();
    }

    void write(const std::string& name, const std::string& contents) const { resources_.write(name, contents); }

    // Fills the given record, or a new one when none is given, and returns it. Passing one in lets
    // a test use a record it made itself, such as one that counts its destruction.
    static WifiInfo* record(const Network& n, WifiInfo* into = nullptr) {
        WifiInfo* r = into ? into : new WifiInfo();
        r->setSsid(n.ssid);
        r->setLevel(n.level);
        r->setLock(n.lock);
        r->setState(n.state);
        r->setNetworkId(n.networkId);
        return r;
    }
    // The records keep the order of the input, so the first network becomes the first row. List
    // and records come from new and are not freed here; the caller passes them on.
    static WifiInfoVec* list(const std::vector<Network>& networks) {
        auto* l = new WifiInfoVec();
        for (const Network& n : networks) l->items.push_back(record(n));
        return l;
    }
    // n plain networks "net0" .. "net<n-1>", not saved.
    static WifiInfoVec* plainList(int n) {
        std::vector<Network> networks;
        // The id of -1 marks the network as not saved. With n = 0 the result is a list without
        // items, not null.
        for (int i = 0; i < n; ++i) networks.push_back({"net" + std::to_string(i), 2, true, "IDLE", -1});
        return list(networks);
    }

    // A Wi-Fi screen in the running scene with Wi-Fi on and `rows` networks.
    WifiMainLayer* makeScreen(int rows) {
        WifiMainLayer* screen = WifiMainLayer::create();
        scene_->addChild(screen);
        // With 0 rows the screen gets no list at all, which differs from being given an empty one.
        if (rows > 0) screen->updateScrollView(plainList(rows));
        // Lets half a second of engine time pass, so that tests start from a screen at rest.
        settle();
        return screen;
    }

    // The data member `name` of a recorded request, or "<absent>".
    static std::string member(const std::string& request, const char* name) {
        rapidjson::Document d;
        d.Parse(request.c_str());
        // The order matters: each test guards the next, since rapidjson must not be asked for a
        // member of a value that is not an object, or for one that is absent.
        if (d.HasParseError() || !d.IsObject() || !d.HasMember("data") || !d["data"].IsObject() ||
            !d["data"].HasMember(name)) {
            return "<absent>";
        }
        const rapidjson::Value& v = d["data"][name];
        // Numbers and booleans give "<not text>", so a wrong type fails a comparison with a
        // readable message.
        return v.IsString() ? v.GetString() : "<not text>";
    }

    static void settle() { engine::Director::getInstance()->advance(0.5); }
    static float height() { return engine::Director::getInstance()->getWinSize().height; }
    static float width() { return engine::Director::getInstance()->getWinSize().width; }

    engine::Scene* scene_ = nullptr;
    FakeHostChannel host_;

private:
    // Private, so derived tests add files through write().
    ScratchResources resources_{"lumo_wifi_"};
};
