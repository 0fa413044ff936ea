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

#include "tests/app_e2e/LauncherRun.h"
#include "tests/app_e2e/TreeQuery.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/JpegBomb.h"

namespace e2e {
namespace {

// Home, the wheel turned from live TV to settings, OK on settings, Right to
// its wallpaper tile and OK: the store.
const std::string kOpenStore =
    "wait 4\nkey back\n"
    "key down\nwait 0.8\nkey down\nwait 0.6\nkey down\nwait 0.6\nkey down\nwait 0.6\n"
    "key ok\nwait 1\nkey right\nwait 0.5\nkey ok\nwait 2\n";

// The same, looking at the store half a second after OK: a toast (shown
// for two seconds) is still up.
const std::string kOpenStoreNow = kOpenStore.substr(0, kOpenStore.rfind("wait 2\n")) + "wait 0.5\n";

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
    const RunResult result =
        run_.runScript(kOpenStore + "dump " + at("store.json") + "\n" +
                       "key right\nwait 0.5\nkey ok\nwait 2\n" +                   // the most downloaded
                       "dump " + at("preview.json") + "\n" + "key ok\nwait 2\n" +  // "use"; the box blurs it
                       "dump " + at("applied.json") + "\n" + "key back\nwait 0.3\nkey back\nwait 1\n" + "dump " +
                       at("home.json") + "\n");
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
        EXPECT_EQ(image.size(), 32u + 4u) << image;  // the address's digest + ".jpg"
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

TEST_F(WallpaperStoreE2eTest, AnOutsideServiceThatIsNotThereTakesTheOverlayDownWithAToast) {
    run_.writeBox([](rapidjson::Document& box) {
        box.RemoveMember("wallpapers");
        box.AddMember("wallpaperService", "http://127.0.0.1:1/hot.json", box.GetAllocator());
    });
    const RunResult result = run_.runScript(kOpenStoreNow + "dump " + at("store.json") + "\nkey back\nwait 0.3\ndump " +
                                            at("back.json") + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    rapidjson::Document store = run_.readJson("store.json");
    ASSERT_NE(findFirst(store, "WallpaperLayer"), nullptr);
    EXPECT_TRUE(findAll(store, "WallItemLayer").empty());
    EXPECT_EQ(findFirst(store, "LoadingLayer"), nullptr);
    const Node* toast = findFirst(store, "ToastLayer");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(joinedText(*toast), "壁纸列表加载失败，请稍后再试");
    rapidjson::Document back = run_.readJson("back.json");
    EXPECT_EQ(findFirst(back, "WallpaperLayer"), nullptr) << "Back leaves the store";
    EXPECT_NE(findFirst(back, "SettingLayer"), nullptr);
}

// A wallpaper service of the test's own on 127.0.0.1, named in the box file.
class OwnServiceE2eTest : public WallpaperStoreE2eTest {
protected:
    // One list entry whose pictures are served at /<id>_thumb.jpg and
    // /<id>_1080.jpg (add them with service_.serve).
    std::string entry(const std::string& id, const std::string& title, int hits) const {
        return R"({"title":")" + title + R"(","hits":)" + std::to_string(hits) + R"(,"thumb":")" +
               service_.url("/" + id + "_thumb.jpg") + R"(","url_720p":")" + service_.url("/" + id + "_720.jpg") +
               R"(","url":")" + service_.url("/" + id + "_1080.jpg") + R"("})";
    }
    void serveList(const std::string& entries) {
        service_.serve("/hot.json", R"({"success":true,"data":{"list":[)" + entries + "]}}", "application/json");
        const std::string address = service_.url("/hot.json");
        run_.writeBox([&](rapidjson::Document& box) {
            box.RemoveMember("wallpapers");
            box.AddMember("wallpaperService", rapidjson::Value(address.c_str(), box.GetAllocator()),
                          box.GetAllocator());
            if (!iconApp_.empty()) {
                rapidjson::Document app;
                app.Parse(iconApp_.c_str());
                box["apps"].PushBack(rapidjson::Value(app, box.GetAllocator()), box.GetAllocator());
            }
        });
    }
    static std::string demoPicture(const char* name) {
        return fileBytes(std::string(LUMO_SOURCE_DIR) + "/host/desktop/demo/wallpapers/" + name + ".jpg");
    }
    HttpTestServer service_;
    std::string iconApp_;  // an app added to the box, as JSON
};

TEST_F(OwnServiceE2eTest, AScanBombIsRefusedAsAnIconAThumbnailAndAWallpaper) {
    // A 1024 x 1024 progressive JPEG of 3000 scans, 100 KB: before the scan
    // limit each decoder took seconds over it, and showed it.
    const std::string bomb = jpegbomb::progressive(1024, 1024, 3000);
    run_.writeFile("bomb.png", bomb);
    iconApp_ = R"({"pkgName":"com.example.bomb","className":"com.example.bomb.Main","label":"Bomb","iconPath":")" +
               run_.path("bomb.png") + R"(","type":9,"verName":"1","verCode":1})";
    service_.serve("/b_thumb.jpg", bomb, "image/jpeg");
    service_.serve("/b_1080.jpg", bomb, "image/jpeg");
    service_.serve("/ok_thumb.jpg", demoPicture("Coral-reef"), "image/jpeg");
    serveList(entry("b", "Bomb", 9) + "," + entry("ok", "Fine", 8));
    const RunResult result = run_.runScript(
        kOpenStore + "dump " + at("store.json") + "\nkey right\nwait 0.5\nkey ok\nwait 0.5\ndump " + at("ok.json") +
        "\nkey back\nwait 0.3\nkey back\nwait 0.5\nkey back\nwait 1\n" +
        "key down\nwait 0.8\nkey down\nwait 0.6\nkey down\nwait 0.6\nkey ok\nwait 1\ndump " + at("grid.json") + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;

    rapidjson::Document store = run_.readJson("store.json");
    std::vector<const Node*> tiles = findAll(store, "WallItemLayer");
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(firstSpriteImage(*tiles[1]), kDefaultThumbnail) << "the bomb's thumbnail is refused";
    EXPECT_NE(firstSpriteImage(*tiles[2]), kDefaultThumbnail) << "a good one beside it is shown";
    EXPECT_EQ(service_.hits("/b_thumb.jpg"), 1);

    // OK on it: the box refuses the download; no preview, a toast.
    rapidjson::Document ok = run_.readJson("ok.json");
    EXPECT_EQ(findFirst(ok, "WallpaperPreviewLayer"), nullptr);
    EXPECT_EQ(findFirst(ok, "LoadingLayer"), nullptr);
    const Node* toast = findFirst(ok, "ToastLayer");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(joinedText(*toast), "壁纸加载失败");
    EXPECT_EQ(service_.hits("/b_1080.jpg"), 1);

    // The app grid: the bomb's app has the default icon.
    rapidjson::Document grid = run_.readJson("grid.json");
    const Node* bombTile = nullptr;
    for (const Node* t : findAll(grid, "AppItemLayer")) {
        if (joinedText(*t).find("Bomb") != std::string::npos) bombTile = t;
    }
    ASSERT_NE(bombTile, nullptr) << "the app is listed";
    EXPECT_EQ(firstSpriteImage(*bombTile), "ic_launcher.png");
}

TEST_F(OwnServiceE2eTest, ThirtyThousandEntriesAreCutAndBackIsAtOnce) {
    std::string entries;
    for (int i = 0; i < 30000; ++i) {
        if (i) entries += ",";
        entries += entry("w" + std::to_string(i), "w" + std::to_string(i), 30000 - i);
    }
    serveList(entries);
    const RunResult result = run_.runScript(kOpenStore + "dump " + at("store.json") + "\nkey back\nwait 0.5\ndump " +
                                            at("back.json") + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    rapidjson::Document store = run_.readJson("store.json");
    std::vector<const Node*> tiles = findAll(store, "WallItemLayer");
    EXPECT_GE(tiles.size(), 16u);
    EXPECT_LE(tiles.size(), 4u * 9) << "tiles only for the rows on screen and a page below";
    EXPECT_EQ(labelTexts(*tiles[1]), std::vector<std::string>{"下载量:30000"});
    EXPECT_NE(result.output.find("the first 2000 are shown"), std::string::npos) << result.output;
    rapidjson::Document back = run_.readJson("back.json");
    EXPECT_EQ(findFirst(back, "WallpaperLayer"), nullptr);
}

TEST_F(OwnServiceE2eTest, A404PictureGivesAToastAndTheGridKeepsItsFocus) {
    service_.serve("/a_thumb.jpg", demoPicture("Coral-reef"), "image/jpeg");
    service_.fail("/a_1080.jpg", 404);
    serveList(entry("a", "Gone", 5));
    const RunResult result = run_.runScript(kOpenStore + "key right\nwait 0.5\nkey ok\nwait 0.5\ndump " +
                                            at("after.json") + "\nkey left\nwait 0.5\ndump " + at("left.json") + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    rapidjson::Document after = run_.readJson("after.json");
    EXPECT_EQ(findFirst(after, "WallpaperPreviewLayer"), nullptr);
    EXPECT_EQ(findFirst(after, "LoadingLayer"), nullptr);
    ASSERT_NE(findFirst(after, "ToastLayer"), nullptr);
    EXPECT_EQ(joinedText(*findFirst(after, "ToastLayer")), "壁纸加载失败");
    std::vector<const Node*> tiles = findAll(after, "WallItemLayer");
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_NEAR((*tiles[1])["scaleX"].GetDouble(), 1.1, 1e-6) << "the focus stays on it";
    // The keys still work: Left goes back to the built-in wallpaper.
    rapidjson::Document left = run_.readJson("left.json");
    EXPECT_NEAR((*findAll(left, "WallItemLayer")[0])["scaleX"].GetDouble(), 1.1, 1e-6);
}

TEST_F(OwnServiceE2eTest, ALoneSurrogateInATitleLeavesTheRestOfTheList) {
    service_.serve("/a_thumb.jpg", demoPicture("Coral-reef"), "image/jpeg");
    // As Python's json module writes a string holding half a surrogate pair.
    std::string bad = entry("a", "x", 7);
    bad.replace(bad.find(R"("title":"x")"), 11, R"("title":"\ud800")");
    serveList(bad + "," + entry("b", "y", 6));
    const RunResult result = run_.runScript(kOpenStore + "dump " + at("store.json") + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    rapidjson::Document store = run_.readJson("store.json");
    std::vector<const Node*> tiles = findAll(store, "WallItemLayer");
    ASSERT_EQ(tiles.size(), 3u) << "the built-in wallpaper and both entries";
    EXPECT_EQ(labelTexts(*tiles[1]), std::vector<std::string>{"下载量:7"});
    EXPECT_NE(firstSpriteImage(*tiles[1]), kDefaultThumbnail);
}

}  // namespace
}  // namespace e2e
