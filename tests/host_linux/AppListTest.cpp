// The box's apps as the launcher sees them: which desktop entries are
// listed, their labels, icons and categories, and the messages when entries
// come and go while the host runs.

#include <cairo.h>
#include <unistd.h>

#include <cstring>

#include "host/linux/AppIcon.h"
#include "host/linux/DesktopEntries.h"
#include "tests/host_linux/SystemHostFixture.h"

namespace {

// A PNG of w x h (one colour), enough for the icon lookup and the engine.
std::string pngOf(int w, int h) {
    // Cairo (which the host links for its SVG icons) writes it.
    char path[] = "/tmp/lumo-png-XXXXXX";
    // mkstemp is used for the unique name only: Cairo opens the file again by its path, so the
    // descriptor is closed at once and would leak otherwise.
    int fd = mkstemp(path);
    close(fd);
    // A new ARGB32 surface starts out cleared, so every pixel is the same transparent black and
    // nothing has to be painted before writing it.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_write_to_png(s, path);
    cairo_surface_destroy(s);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::remove(path);
    return bytes;
}

// The width a PNG file declares (its IHDR), -1 when it is not a PNG.
int pngWidth(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // 24 bytes reach just past the two sizes: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then width at 16 to 19 and height at 20 to 23.
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // A missing file or one shorter than 24 bytes fails the read, so it gives -1 as well. The
    // comparison starts at byte 1 because a PNG's first byte is not a letter.
    if (!in || std::memcmp(head + 1, "PNG", 3) != 0) return -1;
    // The width is stored with its highest byte first: 0, 0, 0, 128 gives 128.
    return (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
}

const char* kSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\">"
    "<rect width=\"32\" height=\"32\" fill=\"#3060f0\"/></svg>";

}  // namespace

class AppListTest : public SystemHostFixture {};

TEST_F(AppListTest, ListsTheEntriesThatShouldBeShownWithNamesIconsAndCategories) {
    // Icons and entries are all in place before the host starts, so they belong to its first list
    // instead of arriving later as messages.
    writeFile(systemIcons() + "/hicolor/scalable/apps/tv-icon.svg", kSvg);
    // The same icon name in two sizes gives the lookup a choice; the 128 pixel file is the one
    // expected below.
    writeFile(systemIcons() + "/hicolor/48x48/apps/tunes-icon.png", pngOf(48, 48));
    writeFile(systemIcons() + "/hicolor/128x128/apps/tunes-icon.png", pngOf(128, 128));
    writeFile(root() + "/system/pixmaps/web-icon.png", pngOf(32, 32));
    writeFile(root() + "/files/chess.png", pngOf(64, 64));

    writeEntry(systemApps(), "org.example.Tv",
               "Name=Television\nName[pl]=Telewizja\nExec=/bin/true\nIcon=tv-icon\nCategories=AudioVideo;Video;TV;\n");
    writeEntry(systemApps(), "org.example.Tunes",
               "Name=Tunes\nExec=/bin/true\nIcon=tunes-icon\nCategories=AudioVideo;Audio;\n");
    writeEntry(systemApps(), "org.example.Chess",
               "Name=Chess\nExec=/bin/true\nIcon=" + root() + "/files/chess.png\nCategories=Game;BoardGame;\n");
    writeEntry(systemApps(), "org.example.Web",
               "Name=Web\nExec=/bin/true\nIcon=web-icon\nCategories=Network;WebBrowser;\n");
    writeEntry(systemApps(), "org.example.Notes", "Name=Notes\nExec=/bin/true\nCategories=Utility;\n");
    // Two things at once: OnlyShowIn names the desktop the test runs as, so the entry stays
    // listed, and an icon name that matches no file must not cost it its place. Without Categories
    // it falls into the last group.
    writeEntry(systemApps(), "org.example.Here",
               "Name=Here\nExec=/bin/true\nOnlyShowIn=LumoTest;\nIcon=no-such-icon\n");
    // Not shown: hidden, not for display, for another desktop, not here.
    writeEntry(systemApps(), "org.example.Hidden", "Name=Hidden\nExec=/bin/true\nHidden=true\n");
    writeEntry(systemApps(), "org.example.Helper", "Name=Helper\nExec=/bin/true\nNoDisplay=true\n");
    writeEntry(systemApps(), "org.example.Elsewhere", "Name=Elsewhere\nExec=/bin/true\nOnlyShowIn=OtherDesktop;\n");
    writeEntry(systemApps(), "org.example.NotHere", "Name=Not here\nExec=/bin/true\nNotShowIn=LumoTest;\n");
    // No key in this entry hides it, yet the expected list leaves it out: the launcher does not
    // offer itself as an app.
    writeEntry(systemApps(), "lumo-launcher", "Name=Lumo\nExec=/bin/true\n");
    startHost();

    const auto list = appList();
    std::vector<std::string> labels;
    // The first label is expected as "Telewizja", not "Television": labels come from the Name[pl]
    // key where an entry has one. "Here" precedes "Notes" because both have type 0 and the name
    // decides.
    for (const auto& app : list) labels.push_back(app.label);
    // By category (video, audio, games, network, the rest), then by name.
    EXPECT_EQ(labels, (std::vector<std::string>{"Telewizja", "Tunes", "Chess", "Web", "Here", "Notes"}));

    struct Want {
        const char* id;
        int type;
    };
    // The types fall from 4 to 0 in the order the groups are listed, so a change to these numbers
    // also affects the order checked above.
    for (const Want& want :
         {Want{"org.example.Tv.desktop", 4}, Want{"org.example.Tunes.desktop", 3}, Want{"org.example.Chess.desktop", 2},
          Want{"org.example.Web.desktop", 1}, Want{"org.example.Notes.desktop", 0}}) {
        const auto* app = find(list, want.id);
        ASSERT_NE(app, nullptr) << want.id;
        EXPECT_EQ(app->pkgName, want.id);
        EXPECT_EQ(app->type, want.type) << want.id;
    }

    // The SVG is drawn into the data directory; the largest PNG size wins;
    // a file icon and a pixmap are used where they are.
    // (drawn by the host's worker: the list gets it shortly after)
    ASSERT_TRUE(waitFor([&] { return !find(appList(), "org.example.Tv.desktop")->iconPath.empty(); }));
    // The list is fetched again because the copy in `list` was taken before the wait and may still
    // hold the empty path.
    const std::string tvIcon = find(appList(), "org.example.Tv.desktop")->iconPath;
    // rfind with position 0 can match only at the start, so 0 means the path begins with the cache
    // folder.
    EXPECT_EQ(tvIcon.rfind(dataDir_ + "/cache/icons/", 0), 0u) << tvIcon;
    EXPECT_EQ(pngWidth(tvIcon), linux::AppIcon::kSvgSize);
    // PNG icons are checked in the first list: they need no drawing, so their paths are there
    // without a wait.
    EXPECT_EQ(find(list, "org.example.Tunes.desktop")->iconPath,
              systemIcons() + "/hicolor/128x128/apps/tunes-icon.png");
    EXPECT_EQ(find(list, "org.example.Chess.desktop")->iconPath, root() + "/files/chess.png");
    EXPECT_EQ(find(list, "org.example.Web.desktop")->iconPath, root() + "/system/pixmaps/web-icon.png");
    EXPECT_EQ(find(list, "org.example.Notes.desktop")->iconPath, "");
    EXPECT_EQ(find(list, "org.example.Here.desktop")->iconPath, "");

    EXPECT_EQ(request(R"({"module":"app","method":"isPackageInstalled","data":{"pkgName":"org.example.Tv.desktop"}})"),
              "true");
    // The Helper entry exists on disk and could run, but an entry kept off the list counts as not
    // installed.
    EXPECT_EQ(
        request(R"({"module":"app","method":"isPackageInstalled","data":{"pkgName":"org.example.Helper.desktop"}})"),
        "false");
}

TEST_F(AppListTest, CategoriesGiveTheTypeVideoAndTvFirst) {
    struct Case {
        const char* categories;
        int type;
    };
    // AudioVideo alone counts as video (4); with Audio and no Video beside it, it is audio (3).
    // The last case shows that whole words are compared: "Videos" and "Gamer" contain known names
    // but give 0.
    for (const Case& c : {Case{"AudioVideo;Video;", 4}, Case{"TV;", 4}, Case{"AudioVideo;Audio;Player;", 3},
                          Case{"AudioVideo;", 4}, Case{"Game;ArcadeGame;", 2}, Case{"Network;Chat;", 1},
                          Case{"Utility;", 0}, Case{"", 0}, Case{"Videos;Gamer;", 0}}) {
        EXPECT_EQ(linux::DesktopEntries::typeFor(c.categories), c.type) << c.categories;
    }
    EXPECT_EQ(linux::DesktopEntries::typeFor(nullptr), 0);
}

TEST_F(AppListTest, AnIconThatCannotBeDrawnLeavesTheTileWithout) {
    // The file is found under the entry's icon name, so it is the parsing that fails here, not the
    // lookup.
    writeFile(systemIcons() + "/hicolor/scalable/apps/broken.svg", "<svg this is not");
    writeEntry(systemApps(), "org.example.Broken", "Name=Broken\nExec=/bin/true\nIcon=broken\n");
    startHost();
    const auto list = appList();
    // The entry stays listed despite its bad icon; the assertion also guards the index on the next
    // line.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].iconPath, "");
}

TEST_F(AppListTest, EntriesAddedChangedAndRemovedWhileRunningAreReported) {
    writeEntry(systemApps(), "org.example.Old", "Name=Old\nExec=/bin/true\n");
    startHost();
    ASSERT_EQ(appList().size(), 1u);

    // The new entry goes into the user's folder while the old one is in the system's, so changes
    // in both folders are covered by this test.
    writeEntry(userApps(), "org.example.New", "Name=New\nName[pl]=Nowa\nExec=/bin/true\nCategories=Video;\n");
    ASSERT_TRUE(waitFor([&] { return !messages("app", "onAppAdd").empty(); }));
    auto added = messages("app", "onAppAdd");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_STREQ((*added[0])["data"]["pkgName"].GetString(), "org.example.New.desktop");
    // The message carries the translated name and the computed type, so the launcher can place the
    // tile without asking for the list.
    EXPECT_STREQ((*added[0])["data"]["label"].GetString(), "Nowa");
    EXPECT_EQ((*added[0])["data"]["type"].GetInt(), 4);
    EXPECT_EQ(appList().size(), 2u);

    // A changed name reaches the launcher as the whole new list.
    writeEntry(systemApps(), "org.example.Old", "Name=Renamed\nExec=/bin/true\n");
    ASSERT_TRUE(waitFor([&] { return !messages("app", "updateAppList").empty(); }));
    auto updated = messages("app", "updateAppList");
    bool renamed = false;
    // The last message is searched because several lists may have been sent by now, and only the
    // newest must hold the new name.
    for (const auto& app : (*updated.back())["data"]["list"].GetArray()) {
        renamed = renamed || std::string(app["label"].GetString()) == "Renamed";
    }
    EXPECT_TRUE(renamed);

    fs::remove(systemApps() + "/org.example.Old.desktop");
    ASSERT_TRUE(waitFor([&] { return !messages("app", "onAppDelete").empty(); }));
    auto removed = messages("app", "onAppDelete");
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_STREQ((*removed[0])["data"]["pkgName"].GetString(), "org.example.Old.desktop");
    const auto list = appList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].className, "org.example.New.desktop");
    // Messages accumulate over the test, so a count of one still proves that neither the rename
    // nor the removal was reported as an added app.
    EXPECT_EQ(messages("app", "onAppAdd").size(), 1u);
}
