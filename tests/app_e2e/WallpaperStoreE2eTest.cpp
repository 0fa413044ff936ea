// The wallpaper store end to end: the real lumo-launcher, headless, on the
// demo box, which serves its folder of pictures as the hot-wallpaper service
// over HTTP, downloads the images the store asks for and blurs the one
// applied.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "LauncherRun.h"
#include "TreeQuery.h"
#include "support/HttpTestServer.h"

namespace e2e {
namespace {

// Home, the wheel turned from live TV to settings, OK on settings, Right to
// its wallpaper tile and OK: the store.
const std::string kOpenStore =
    "wait 4\nkey back\n"
    "key down\nwait 0.8\nkey down\nwait 0.6\nkey down\nwait 0.6\nkey down\nwait 0.6\n"
    "key ok\nwait 1\nkey right\nwait 0.5\nkey ok\nwait 2\n";

constexpr const char* kDefaultThumbnail = "wallpaper_store_icon_default_small.jpg";

// The demo box's download counts, most downloaded first, as the box lists them.
std::vector<long> demoHits() {
    std::ifstream in(std::string(LUMO_SOURCE_DIR) + "/host/desktop/demo/wallpapers/hits.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document hits;
    hits.Parse(text.str().c_str());
    std::vector<long> counts;
    if (!hits.IsObject()) return counts;
    for (const auto& m : hits.GetObject()) counts.push_back(m.value.GetInt64());
    std::sort(counts.rbegin(), counts.rend());
    return counts;
}

// The image a node's first sprite child shows, "" without one.
std::string firstSpriteImage(const Node& node) {
    for (const Node& child : node["children"].GetArray()) {
        if (std::string(child["type"].GetString()) == "Sprite" && child.HasMember("image")) {
            return child["image"].GetString();
        }
    }
    return "";
}

class WallpaperStoreE2eTest : public ::testing::Test {
protected:
    std::string at(const std::string& name) const { return run_.path(name); }
    LauncherRun run_;
};

TEST_F(WallpaperStoreE2eTest, TheStoreShowsTheBoxPicturesThenPreviewsAndAppliesOne) {
    const RunResult result = run_.runScript(kOpenStore + "dump " + at("store.json") + "\n" +
                                            "key right\nwait 0.5\nkey ok\nwait 2\n" +   // the most downloaded
                                            "dump " + at("preview.json") + "\n" +
                                            "key ok\nwait 2\n" +   // "use"; the box blurs it
                                            "dump " + at("applied.json") + "\n" +
                                            "key back\nwait 0.3\nkey back\nwait 1\n" + "dump " + at("home.json") + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;

    // Every picture of the box with its count, the built-in wallpaper first.
    rapidjson::Document store = run_.readJson("store.json");
    ASSERT_TRUE(store.IsObject());
    std::vector<const Node*> tiles = findAll(store, "WallItemLayer");
    const std::vector<long> hits = demoHits();
    ASSERT_EQ(hits.size(), 14u);
    ASSERT_EQ(tiles.size(), hits.size() + 1);
    EXPECT_EQ(labelTexts(*tiles[0]), std::vector<std::string>{""});
    for (size_t i = 1; i < tiles.size(); ++i) {
        SCOPED_TRACE("tile " + std::to_string(i));
        EXPECT_EQ(labelTexts(*tiles[i]), std::vector<std::string>{"下载量:" + std::to_string(hits[i - 1])});
        const std::string image = firstSpriteImage(*tiles[i]);
        EXPECT_NE(image, kDefaultThumbnail) << "its thumbnail was downloaded and shown";
        EXPECT_EQ(image.size(), 32u + 4u) << image;   // the address's digest + ".jpg"
    }
    EXPECT_EQ(firstSpriteImage(*tiles[0]), "bg.jpg");
    EXPECT_EQ(findFirst(store, "LoadingLayer"), nullptr);

    // The preview of the most downloaded picture: its full-size image.
    rapidjson::Document preview = run_.readJson("preview.json");
    const Node* previewLayer = findFirst(preview, "WallpaperPreviewLayer");
    ASSERT_NE(previewLayer, nullptr);
    const std::string applied = firstSpriteImage(*previewLayer);
    EXPECT_EQ(applied.size(), 36u) << applied;
    EXPECT_NE(applied, firstSpriteImage(*tiles[1])) << "the full-size picture, not the thumbnail";
    const std::vector<std::string> choices = labelTexts(*previewLayer);
    EXPECT_EQ(choices.size(), 3u);

    // Applied: the preview closed, the blur asked for and reported, and the
    // screens still open show the blurred picture.
    rapidjson::Document after = run_.readJson("applied.json");
    EXPECT_EQ(findFirst(after, "WallpaperPreviewLayer"), nullptr);
    ASSERT_NE(findFirst(after, "WallpaperLayer"), nullptr);
    // (The box reports the blurred file by the name it was given.)
    const std::string blurred = "blur_" + applied;
    for (const char* screen : {"WallpaperLayer", "SettingLayer"}) {
        const std::string shown = firstSpriteImage(*findFirst(after, screen));
        EXPECT_EQ(shown.substr(shown.rfind('/') + 1), blurred) << screen;
    }
    const std::vector<std::string> log = run_.requestLogEntries();
    auto blurRequest = std::find(log.begin(), log.end(), "request common/blurImageFile");
    ASSERT_NE(blurRequest, log.end());
    EXPECT_NE(std::find(blurRequest, log.end(), "message common/blurImageFile"), log.end());
    EXPECT_TRUE(std::ifstream(run_.dataDir() + "/wallpaper/" + blurred).good());

    // Home: the applied picture itself.
    rapidjson::Document home = run_.readJson("home.json");
    EXPECT_EQ(findFirst(home, "SettingLayer"), nullptr);
    const Node* mainLayer = findFirst(home, "MainLayer");
    ASSERT_NE(mainLayer, nullptr);
    EXPECT_EQ(firstSpriteImage(*mainLayer), applied);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(WallpaperStoreE2eTest, AnOutsideServiceNamedInTheBoxFileIsListedAndItsPicturesDownloaded) {
    // A wallpaper service of the test's own, with two pictures; the box
    // downloads them from it when the store asks.
    HttpTestServer service;
    const std::string pictures = std::string(LUMO_SOURCE_DIR) + "/host/desktop/demo/wallpapers/";
    std::string list;
    int n = 0;
    for (const char* name : {"Coral-reef", "Night-city"}) {
        const std::string jpeg = fileBytes(pictures + name + ".jpg");
        for (const char* size : {"thumb", "720", "1080"}) {
            service.serve(std::string("/") + name + "_" + size + ".jpg", jpeg, "image/jpeg");
        }
        if (n++) list += ",";
        list += std::string(R"({"title":")") + name + R"(","hits":)" + std::to_string(n * 100) + R"(,"thumb":")" +
                service.url(std::string("/") + name + "_thumb.jpg") + R"(","url_720p":")" +
                service.url(std::string("/") + name + "_720.jpg") + R"(","url":")" +
                service.url(std::string("/") + name + "_1080.jpg") + R"("})";
    }
    service.serve("/hot.json", R"({"success":true,"data":{"list":[)" + list + "]}}", "application/json");
    const std::string address = service.url("/hot.json");
    run_.writeBox([&](rapidjson::Document& box) {
        box.RemoveMember("wallpapers");
        box.AddMember("wallpaperService", rapidjson::Value(address.c_str(), box.GetAllocator()), box.GetAllocator());
    });
    const RunResult result = run_.runScript(kOpenStore + "dump " + at("store.json") + "\n" +
                                            "key right\nwait 0.5\nkey ok\nwait 2\ndump " + at("preview.json") + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;

    rapidjson::Document store = run_.readJson("store.json");
    std::vector<const Node*> tiles = findAll(store, "WallItemLayer");
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(labelTexts(*tiles[1]), std::vector<std::string>{"下载量:100"});
    EXPECT_EQ(labelTexts(*tiles[2]), std::vector<std::string>{"下载量:200"});
    for (int i : {1, 2}) EXPECT_NE(firstSpriteImage(*tiles[i]), kDefaultThumbnail) << "tile " << i;
    EXPECT_EQ(service.hits("/hot.json"), 1);
    EXPECT_EQ(service.hits("/Coral-reef_thumb.jpg"), 1);
    EXPECT_EQ(service.hits("/Night-city_thumb.jpg"), 1);
    // A 1080-line screen previews the full-size picture.
    EXPECT_EQ(service.hits("/Coral-reef_1080.jpg"), 1);
    EXPECT_EQ(service.hits("/Coral-reef_720.jpg"), 0);
    rapidjson::Document preview = run_.readJson("preview.json");
    ASSERT_NE(findFirst(preview, "WallpaperPreviewLayer"), nullptr);
}

TEST_F(WallpaperStoreE2eTest, AnOutsideServiceThatIsNotThereLeavesAnEmptyStoreUntilBack) {
    run_.writeBox([](rapidjson::Document& box) {
        box.RemoveMember("wallpapers");
        box.AddMember("wallpaperService", "http://127.0.0.1:1/hot.json", box.GetAllocator());
    });
    const RunResult result = run_.runScript(kOpenStore + "dump " + at("store.json") + "\nkey back\nwait 0.3\ndump " +
                                            at("back.json") + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    rapidjson::Document store = run_.readJson("store.json");
    ASSERT_NE(findFirst(store, "WallpaperLayer"), nullptr);
    EXPECT_TRUE(findAll(store, "WallItemLayer").empty());
    EXPECT_NE(findFirst(store, "LoadingLayer"), nullptr);
    rapidjson::Document back = run_.readJson("back.json");
    EXPECT_EQ(findFirst(back, "LoadingLayer"), nullptr);
    EXPECT_NE(findFirst(back, "WallpaperLayer"), nullptr) << "the first Back only removes the overlay";
}

}  // namespace
}  // namespace e2e
