// lumo-launcher --host system, headless, as a living room box meets it: no
// system-host.json, the usual media apps installed (or none of them). The
// main buttons take the installed apps, a button nothing fits says so, the
// wallpaper store lists the box's own pictures, and the grid reads A to Z
// within each category.

#ifdef LUMO_E2E_HAVE_SYSTEM_HOST

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "tests/app_e2e/LauncherRun.h"
#include "tests/app_e2e/PrivateSystemTree.h"
#include "tests/app_e2e/TreeQuery.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

// Each app as a plain Debian box's package installs it (the parts the
// choice reads).
const char* kKodi = "Name=Kodi\nGenericName=Media Center\nCategories=AudioVideo;Video;Player;TV;\n";
const char* kMpv =
    "Name=mpv Media Player\nCategories=AudioVideo;Audio;Video;Player;TV;\nMimeType=video/mp4;audio/mpeg;\n";
const char* kVlc = "Name=VLC media player\nCategories=AudioVideo;Player;Recorder;\nMimeType=video/mp4;audio/mpeg;\n";
const char* kSoftware =
    "Name=Software\nCategories=GNOME;GTK;System;PackageManager;\nMimeType=x-scheme-handler/appstream;\n";
const char* kXterm = "Name=XTerm\nCategories=System;TerminalEmulator;\n";

// Wheel: after the logo it opens on live TV (button 4); a step down
// focuses market (3), the next all applications (2), then settings (1).
const char* kOpenWheel = "wait 4\nkey down\nwait 0.8\n";

class LivingRoomAppsE2eTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(run_.path("shots")); }
    void entry(const std::string& id, const std::string& body) { tree_.addEntry(id, "Exec=/bin/true\n" + body); }
    RunResult runScript(const std::string& script) {
        RunResult result = tree_.launch(script);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return result;
    }
    // Where a shot goes: beside the run, and kept in LUMO_E2E_SHOTS when set.
    std::string shot(const std::string& name) { return run_.path("shots/" + name); }
    void keepShots() {
        const char* keep = std::getenv("LUMO_E2E_SHOTS");
        if (!keep) return;
        std::error_code ec;
        fs::create_directories(keep, ec);
        for (const auto& f : fs::directory_iterator(run_.path("shots"), ec)) {
            fs::copy_file(f.path(), fs::path(keep) / f.path().filename(), fs::copy_options::overwrite_existing, ec);
        }
    }

    // The texts of the labels on main button `tag`.
    std::vector<std::string> buttonTexts(const rapidjson::Document& tree, int tag) {
        for (const Node* button : findAll(tree, "MainBtnLayer")) {
            if ((*button)["tag"].GetInt() == tag) return labelTexts(*button);
        }
        ADD_FAILURE() << "no main button " << tag;
        return {};
    }

    LauncherRun run_;
    PrivateSystemTree tree_{run_};
};

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The values of `key` in every language file of the launcher.
std::set<std::string> textsOfKey(const std::string& key) {
    std::set<std::string> out;
    const std::regex line("key=\"" + key + "\" value=\"([^\"]*)\"");
    for (const auto& f : fs::directory_iterator(std::string(LUMO_SOURCE_DIR) + "/Resources/localLanguage")) {
        std::ifstream in(f.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::smatch m;
        if (std::regex_search(text, m, line)) out.insert(m[1]);
    }
    return out;
}

TEST_F(LivingRoomAppsE2eTest, TheMainButtonsTakeTheInstalledTvAppPlayerAndSoftwareCentre) {
    entry("org.kodi.Kodi", kKodi);
    entry("io.mpv.Mpv", kMpv);
    entry("org.videolan.VLC", kVlc);
    entry("org.gnome.Software", kSoftware);
    entry("xterm", kXterm);
    // Focused live TV, OK opens its app; then the market's.
    runScript(std::string(kOpenWheel) + "shot " + shot("home-chosen-apps.png") + "\ndump " + run_.path("home.json") +
              "\nkey ok\nwait 0.5\nkey down\nwait 0.8\nshot " + shot("home-chosen-market.png") +
              "\nkey ok\nwait 0.5\n");
    keepShots();

    rapidjson::Document home = run_.readJson("home.json");
    ASSERT_TRUE(home.IsObject());
    EXPECT_TRUE(contains(buttonTexts(home, 4), "Kodi"));              // live TV: the media centre of the TV category
    EXPECT_TRUE(contains(buttonTexts(home, 5), "mpv Media Player"));  // video: another player, first by name
    EXPECT_TRUE(contains(buttonTexts(home, 3), "Software"));          // market: the software centre
    for (int tag : {3, 4, 5}) {
        for (const std::string& install : textsOfKey("install"))
            EXPECT_FALSE(contains(buttonTexts(home, tag), install));
    }

    const std::string log = run_.readFile("requests.jsonl");
    EXPECT_NE(log.find(R"("method":"openApp","data":{"pkgName":"org.kodi.Kodi.desktop")"), std::string::npos);
    EXPECT_NE(log.find(R"("method":"openApp","data":{"pkgName":"com.lumo.market")"), std::string::npos);
    EXPECT_EQ(log.find(R"("module":"download","method":"download")"), std::string::npos);
}

TEST_F(LivingRoomAppsE2eTest, AButtonNothingFitsSaysSoAndDownloadsNothing) {
    // A box with a video player only: live TV and market have no app.
    entry("org.videolan.VLC", kVlc);
    entry("xterm", kXterm);
    runScript(std::string(kOpenWheel) + "dump " + run_.path("home.json") + "\nkey ok\nwait 0.3\nshot " +
              shot("toast-no-tv-app.png") + "\ndump " + run_.path("toast.json") + "\nwait 4\n");
    keepShots();

    rapidjson::Document home = run_.readJson("home.json");
    ASSERT_TRUE(home.IsObject());
    // The button keeps its own name, and offers no install.
    const std::vector<std::string> tv = buttonTexts(home, 4);
    bool ownName = false;
    for (const std::string& name : textsOfKey("tv_live")) ownName = ownName || contains(tv, name);
    EXPECT_TRUE(ownName) << "the live-TV button does not show its own name";
    for (const std::string& install : textsOfKey("install")) EXPECT_FALSE(contains(tv, install));
    EXPECT_TRUE(contains(buttonTexts(home, 5), "VLC media player"));

    // OK: a toast that there is no live-TV app, in the viewer's language.
    rapidjson::Document toast = run_.readJson("toast.json");
    const Node* layer = findFirst(toast, "ToastLayer");
    ASSERT_NE(layer, nullptr) << "no toast";
    EXPECT_EQ(textsOfKey("no_tv_app").count(joinedText(*layer)), 1u) << joinedText(*layer);

    // No download was asked for, and no made-up app was kept as the choice.
    const std::string log = run_.readFile("requests.jsonl");
    EXPECT_EQ(log.find(R"("module":"download","method":"download")"), std::string::npos);
    EXPECT_EQ(log.find("apps.lumo.example"), std::string::npos);
    EXPECT_NE(log.find(R"("method":"hasPackageSource"},"reply":"false")"), std::string::npos);
}

TEST_F(LivingRoomAppsE2eTest, TheWallpaperStoreListsTheBoxsOwnPictures) {
    const std::string folder = tree_.picturesDir() + "/Wallpapers/";
    fs::create_directories(folder);
    const std::string demo = std::string(LUMO_SOURCE_DIR) + "/host/desktop/demo/wallpapers/";
    for (const char* name : {"Aurora.jpg", "Coral-reef.jpg", "Sun-rings.jpg"}) {
        fs::copy_file(demo + name, folder + name);
    }
    // Settings (button 1), then its second row: the wallpaper store.
    runScript(std::string(kOpenWheel) +
              "key down\nwait 0.6\nkey down\nwait 0.6\nkey down\nwait 0.6\nkey ok\nwait 1\nkey right\nwait 0.5\nkey "
              "ok\nwait 3\nshot " +
              shot("store-local-pictures.png") + "\ndump " + run_.path("store.json") + "\n");
    keepShots();

    rapidjson::Document store = run_.readJson("store.json");
    ASSERT_TRUE(store.IsObject());
    std::vector<const Node*> tiles = findAll(store, "WallItemLayer");
    ASSERT_EQ(tiles.size(), 4u) << "the built-in wallpaper and the three pictures";
    EXPECT_EQ(findFirst(store, "LoadingLayer"), nullptr);
    const std::string log = run_.readFile("requests.jsonl");
    EXPECT_NE(log.find(R"("method":"getHotWallpaperUrl"},"reply":"http://127.0.0.1:)"), std::string::npos);
}

TEST_F(LivingRoomAppsE2eTest, TheGridReadsAToZWithinEachCategory) {
    // Video (TV, players), network, and the rest; names in upper and lower
    // case, one with an accent.
    entry("org.videolan.VLC", kVlc);
    entry("io.mpv.Mpv", kMpv);
    entry("org.kodi.Kodi", kKodi);
    entry("firefox-esr", "Name=Firefox ESR\nCategories=Network;WebBrowser;\n");
    entry("xterm", kXterm);
    entry("galculator", "Name=galculator\nCategories=Utility;Calculator;\n");
    entry("org.example.Ecran", "Name=Écran partagé\nCategories=Utility;\n");
    entry("mousepad", "Name=Mousepad\nCategories=Utility;TextEditor;\n");
    entry("org.example.Zebra", "Name=Zebra\nCategories=Utility;\n");
    runScript(std::string(kOpenWheel) + "key down\nwait 0.6\nkey down\nwait 0.6\nkey ok\nwait 1\nshot " +
              shot("grid-a-z.png") + "\ndump " + run_.path("grid.json") + "\n");
    keepShots();

    rapidjson::Document grid = run_.readJson("grid.json");
    ASSERT_TRUE(grid.IsObject());
    const std::vector<std::string> want{"Kodi",          "mpv Media Player", "VLC media player", "Firefox ESR",
                                        "Écran partagé", "galculator",       "Mousepad",         "XTerm",
                                        "Zebra"};
    std::vector<const Node*> tiles = findAll(grid, "AppItemLayer");
    ASSERT_EQ(tiles.size(), want.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        // A long name not in focus is cut short with an ellipsis.
        std::vector<std::string> texts = labelTexts(*tiles[i]);
        std::string shown = texts.empty() ? "" : texts.front();
        const std::string ellipsis = "\u2026";
        if (shown.size() > ellipsis.size() &&
            shown.compare(shown.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0) {
            shown.erase(shown.size() - ellipsis.size());
        }
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(want[i].rfind(shown, 0), 0u) << "tile " << i << " shows \"" << shown << "\", expected " << want[i];
    }
}

}  // namespace
}  // namespace e2e

#endif
