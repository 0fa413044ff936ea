#pragma once
// The wallpaper store's test bed: the home screen's (package resources, a
// files folder, stored settings, a fake host, "homeLayer"), a real wallpaper
// service on 127.0.0.1 that the fake host names, and a fake host that also
// plays the box's part in image downloads: deliverDownloads() fetches every
// image the launcher asked for from the test server into the folder it named
// and reports each with a "downloadImageCallback" message, status 1 or 0.
//
// Images are made byte by byte (engine_core/ImageFixtures.h); the core's
// header reader decodes them to textures of the right size.

#include <httplib.h>

#include <string>
#include <vector>

#include "Classes/Data/HostJson.h"
#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/MyMd5/MyMd5.h"
#include "Classes/Data/ServiceNames.h"
#include "Classes/Data/WallpaperData.h"
#include "Classes/Data/WallpaperDataVec.h"
#include "Classes/common/LoadingLayer.h"
#include "Classes/common/ToastLayer.h"
#include "Classes/home/MainLayer.h"
#include "Classes/settings/SettingLayer.h"
#include "Classes/wallpaper/ServiceData.h"
#include "Classes/wallpaper/WallItemLayer.h"
#include "Classes/wallpaper/WallpaperLayer.h"
#include "Classes/wallpaper/WallpaperPreviewLayer.h"
#include "engine/core/HttpClient.h"
#include "engine/core/Label.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "tests/classes_home/HomeTestEnv.h"
#include "tests/engine_core/ImageFixtures.h"
#include "tests/support/HttpTestServer.h"

class WallpaperFixture : public HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        auto* files = engine::FileUtils::getInstance();
        files->addSearchPath(files_.path() + "/wallpaper");
        host_.reply("common", "getHotWallpaperUrl", server_.url("/hot"));
        host_.reply("common", "getFilesDir", files_.path());
    }

    // ---- the service ----
    // A hot-list reply of `n` wallpapers "w0".."w<n-1>", each with its
    // thumbnail, 720p and full-size image served as JPEGs of their sizes.
    std::string hotList(int n, bool serveImages = true) {
        std::string list;
        for (int i = 0; i < n; ++i) {
            const std::string id = std::string("w").append(std::to_string(i));
            if (!list.empty()) list += ",";
            list += R"({"title":")" + id + R"(","hits":)" + std::to_string(100 + i) + R"(,"thumb":")" +
                    server_.url("/" + id + "_thumb.jpg") + R"(","url_720p":")" + server_.url("/" + id + "_720.jpg") +
                    R"(","url":")" + server_.url("/" + id + "_1080.jpg") + R"("})";
            if (serveImages) {
                server_.serve("/" + id + "_thumb.jpg", fixtures::jpeg(384, 216), "image/jpeg");
                server_.serve("/" + id + "_720.jpg", fixtures::jpeg(1280, 720), "image/jpeg");
                server_.serve("/" + id + "_1080.jpg", fixtures::jpeg(1920, 1080), "image/jpeg");
            }
        }
        return R"({"success":true,"data":{"list":[)" + list + "]}}";
    }
    void serveHotList(int n) { server_.serve("/hot", hotList(n), "application/json"); }
    // The name the launcher gives the cached copy of an address.
    static std::string cacheName(const std::string& url) { return MyMd5::GetMD5OfString(url) + ".jpg"; }

    // ---- the box's part ----
    // Fetches every image asked for since the last call and reports it.
    void deliverDownloads() {
        const std::vector<std::string> asked = host_.requestsFor("download", "downloadImage");
        for (; delivered_ < asked.size(); ++delivered_) {
            rapidjson::Document request;
            ASSERT_TRUE(HostJson::parse(asked[delivered_], request));
            const rapidjson::Value& data = request["data"];
            const std::string url = data["url"].GetString();
            const std::string fileName = data["fileName"].GetString();
            const std::string savePath = data["savePath"].GetString();
            httplib::Client client("127.0.0.1", portOf(url));
            auto reply = client.Get(url.substr(url.find('/', 7)));
            const bool ok = reply && reply->status == 200;
            if (ok) files_.write(savePath.substr(files_.path().size() + 1) + "/" + fileName, reply->body);
            lumoHostMessage(R"({"module":"download","action":"downloadImageCallback","data":{"status":)" +
                            std::string(ok ? "1" : "0") + R"(,"fileName":")" + fileName + R"(","tag":)" +
                            std::to_string(data["tag"].GetInt()) + R"(,"service":")" + data["service"].GetString() +
                            R"("}})");
        }
    }

    // Runs frames until the HTTP client, the image loader and the UI queue
    // are idle (their results delivered), then lets 0.5 s of animation play.
    static void settle() {
        engine::Director* director = engine::Director::getInstance();
        for (int i = 0; i < 1000; ++i) {
            engine::HttpClient::getInstance()->waitForPendingRequests();
            director->getTextureCache()->waitForPendingLoads();
            if (!director->hasPendingUiTasks()) break;
            director->tick(1 / 60.f);
        }
        advance(0.5);
    }
    // Lets the service answer, the box download, and the images load.
    void settleWithDownloads() {
        settle();
        deliverDownloads();
        settle();
    }

    // ---- the store ----
    // The store as the settings screen opens it, in the running scene.
    WallpaperLayer* openStore() {
        grid_ = WallpaperLayer::create();
        root()->addChild(grid_, 1);
        return grid_;
    }
    WallpaperLayer* openStoreWith(int n) {
        serveHotList(n);
        openStore();
        settleWithDownloads();
        return grid_;
    }
    // The store opened as a viewer opens it: a home screen with its settings,
    // then the wallpaper tile. Sets grid_; the home screen is a child of the
    // root, and its settings layer is returned.
    SettingLayer* openStoreFromSettings(MainLayer*& home) {
        home = MainLayer::create();
        root()->addChild(home, 1);
        SettingLayer* setting = SettingLayer::create();
        home->addChild(setting);
        home->setSettingLayer(setting);
        advance(0.5);
        setting->enterArrowOper(SettingLayer::TILE_WALLPAPER);
        grid_ = setting->getWallpaperLayer();
        return setting;
    }
    void closeStore() {
        root()->removeChild(grid_, true);
        grid_ = nullptr;
    }
    WallItemLayer* tile(int index) const { return grid_->getWallItem(index); }
    std::string tileImage(int index) const { return tile(index) ? tile(index)->getImageName() : "<no tile>"; }
    static bool overlayShown() { return PlatformInterface::getInstance()->getLoadingLayer() != nullptr; }
    // The texts of the toasts on the home layer now.
    std::vector<std::string> toasts() {
        std::vector<std::string> texts;
        for (engine::Node* child : root()->getChildren()) {
            if (!dynamic_cast<ToastLayer*>(child)) continue;
            for (engine::Node* part : child->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(part)) texts.push_back(label->getString());
            }
        }
        return texts;
    }
    static std::string text(const char* key) { return LanguageManager::getInstance()->getLocalStringByKey(key); }
    // The tiles the grid holds now.
    int tileCount() const {
        int n = 0;
        for (engine::Node* child : grid_->getScrollView()->getContainer()->getChildren()) {
            n += dynamic_cast<WallItemLayer*>(child) ? 1 : 0;
        }
        return n;
    }
    static engine::TextureCache* cache() { return engine::Director::getInstance()->getTextureCache(); }
    // Where the focus frame's centre is, in the container.
    engine::Vec2 framePosition() const { return grid_->getFocusFrame()->getPosition(); }
    engine::Vec2 tileCentre(int index) const {
        return tile(index)->getPosition() + engine::Vec2(WallItemLayer::kWidth, WallItemLayer::kHeight) / 2;
    }

    HttpTestServer server_;
    WallpaperLayer* grid_ = nullptr;

private:
    static int portOf(const std::string& url) {
        const size_t colon = url.find(':', 7);
        return std::stoi(url.substr(colon + 1));
    }
    size_t delivered_ = 0;
};
