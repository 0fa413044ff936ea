// The demo box that ships with the project stays usable: it loads, every
// file it names exists, and it offers what the launcher's default buttons
// and screens need, wallpapers included.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "host/common/BoxFileReader.h"
#include "host/common/PasswordDigest.h"
#include "host/common/PictureFile.h"
#include "host/common/WallpaperFolder.h"

namespace {
std::string demoFile() { return std::string(LUMO_SOURCE_DIR) + "/host/desktop/demo/box.json"; }
std::string withoutScheme(const std::string& url) { return url.substr(std::string("file://").size()); }
}  // namespace

TEST(DemoBoxTest, LoadsAndEveryFileItNamesExists) {
    auto config = desktop::BoxFileReader::readFile(demoFile());
    EXPECT_GE(config.apps.size(), 18u);
    std::set<int> types;
    std::set<std::string> names;
    for (const auto& app : config.apps) {
        types.insert(app.type);
        // insert() reports false in its second member when the name is already in the set, which
        // is how a duplicate package shows up. The filled set is used again for the downloads
        // below.
        EXPECT_TRUE(names.insert(app.pkgName).second) << app.pkgName << " is listed twice";
        EXPECT_TRUE(std::filesystem::exists(app.iconPath)) << app.iconPath;
    }
    EXPECT_GE(types.size(), 4u);
    for (const auto& d : config.downloads) {
        EXPECT_TRUE(std::filesystem::exists(withoutScheme(d.source))) << d.source;
        EXPECT_TRUE(std::filesystem::exists(d.app.iconPath)) << d.app.iconPath;
        // The set holds the packages of the app list alone, so a hit means that a downloadable app
        // is already installed when the demo starts, and installing it would show nothing new.
        EXPECT_FALSE(names.count(d.app.pkgName)) << d.app.pkgName << " should start uninstalled";
    }
    // This has to stop the test when there is no update, since the lines below dereference it.
    ASSERT_TRUE(config.update);
    EXPECT_GT(config.update->versionCode, config.launcherVersionCode);
    // The digest is computed from the package itself, so replacing that file means changing the
    // md5 in the box file too. The texts are compared exactly, including the case of the hex
    // digits.
    EXPECT_EQ(desktop::PasswordDigest::md5HexOfFile(withoutScheme(config.update->source)), config.update->md5);
}

TEST(DemoBoxTest, OffersTheDefaultAppsOfTheMainButtons) {
    auto config = desktop::BoxFileReader::readFile(demoFile());
    // Only the addresses are compared: a main button finds its package through the url of a
    // download entry, whatever source stands behind it.
    std::set<std::string> urls;
    for (const auto& d : config.downloads) urls.insert(d.url);
    for (const char* url : {"http://apps.lumo.example/tv.apk", "http://apps.lumo.example/video.apk",
                            "http://apps.lumo.example/market.apk"}) {
        EXPECT_TRUE(urls.count(url)) << url;
    }
}

TEST(DemoBoxTest, HasNetworksOfEveryKind) {
    auto config = desktop::BoxFileReader::readFile(demoFile());
    EXPECT_EQ(config.networks.size(), 8u);
    // Each flag records that at least one network has the trait, and one network may set several.
    // An unsaved network with security 3 and level 0, for example, sets locked, eap and weak
    // together. Changing one demo network can therefore clear more than one flag.
    bool open = false, locked = false, saved = false, connected = false, weak = false, strong = false, eap = false;
    for (const auto& n : config.networks) {
        open |= n.security == 0;
        locked |= n.security != 0 && !n.saved;
        saved |= n.saved && !n.connected;
        connected |= n.connected;
        weak |= n.level == 0;
        strong |= n.level == 2;
        eap |= n.security == 3;
    }
    EXPECT_TRUE(open && locked && saved && connected && weak && strong && eap);
}

TEST(DemoBoxTest, ServesItsOwnFullHdWallpapersWithAHitsList) {
    auto config = desktop::BoxFileReader::readFile(demoFile());
    EXPECT_TRUE(config.wallpaperService.empty()) << "the demo serves its own folder";
    auto pictures = desktop::WallpaperFolder::read(config.wallpapersDir);
    EXPECT_GE(pictures.size(), 12u);
    uintmax_t bytes = 0;
    for (const auto& p : pictures) {
        int w = 0, h = 0;
        // A picture whose size can't be read ends the test here, before its width and height of 0
        // are compared with the expected ones.
        ASSERT_TRUE(desktop::PictureFile::readSize(p.path, w, h)) << p.path;
        EXPECT_EQ(w, 1920) << p.name;
        EXPECT_EQ(h, 1080) << p.name;
        EXPECT_GT(p.hits, 0) << p.name << " is missing from the hits list";
        bytes += std::filesystem::file_size(p.path);
    }
    // The limit is 4,194,304 bytes for the whole folder. With the minimum of twelve pictures that
    // leaves about 349,000 bytes for each, so a new wallpaper has to be compressed with that in
    // mind.
    EXPECT_LT(bytes, 4u * 1024 * 1024) << "the pictures are committed";
}
