// Which installed apps the market, live-TV and video buttons take when the
// system host's settings leave them open, and what the host then tells the
// launcher.

#include "host/linux/ButtonApps.h"
#include "tests/host_linux/SystemHostFixture.h"

namespace {

using Entry = linux::ButtonApps::Entry;

// Entries as the distributions' packages ship them (the fields read).
const Entry kKodi{"org.kodi.Kodi.desktop", "Kodi", {"AudioVideo", "Video", "Player", "TV"}, {}, "Media Center", {}};
// Lists TV among its categories but also opens video files, so it must lose live TV to Kodi or
// Hypnotix and remain the choice for video.
const Entry kMpv{"io.mpv.Mpv.desktop",        "mpv Media Player",  {"AudioVideo", "Audio", "Video", "Player", "TV"},
                 {"video/mp4", "audio/mpeg"}, "Multimedia player", {}};
// Has no Video category; only the video/mp4 type shows that it plays video.
const Entry kVlc{"org.videolan.VLC.desktop",  "VLC media player", {"AudioVideo", "Player", "Recorder"},
                 {"video/mp4", "audio/mpeg"}, "Media player",     {}};
const Entry kTotem{
    "org.gnome.Totem.desktop", "Videos", {"GTK", "GNOME", "AudioVideo", "Player", "Video"}, {"video/mp4"}, "", {}};
// TV category and no file types: the mark of a TV app as opposed to a file player that also names
// TV.
const Entry kHypnotix{"hypnotix.desktop", "Hypnotix", {"AudioVideo", "Video", "Player", "TV"}, {}, "", {"IPTV"}};
// Has no TV category, yet is expected for live TV. It differs from Totem, which is not, in its
// keywords and in opening no file types.
const Entry kJellyfin{"jellyfin.desktop", "Jellyfin Media Player", {"AudioVideo", "Video", "Player"}, {}, "",
                      {"HTPC", "media"}};
// Shares AudioVideo and Player with VLC, but its only type is audio, which keeps it from the video
// button.
const Entry kRhythmbox{"org.gnome.Rhythmbox3.desktop",
                       "Rhythmbox",
                       {"GNOME", "GTK", "AudioVideo", "Audio", "Player"},
                       {"audio/mpeg"},
                       "Music Player",
                       {}};
// Carries both the Video category and a video type, so only its editing category and its
// description tell it from a player.
const Entry kKdenlive{"org.kde.kdenlive.desktop",
                      "Kdenlive",
                      {"Qt", "KDE", "AudioVideo", "AudioVideoEditing", "Video"},
                      {"video/mp4"},
                      "Video Editor",
                      {}};
// Recorder alone cannot rule an app out, since VLC has it too; this one lacks both the Player
// category and any video type.
const Entry kCheese{"org.gnome.Cheese.desktop", "Cheese", {"GNOME", "AudioVideo", "Video", "Recorder"}, {}, "", {}};
const Entry kSoftware{"org.gnome.Software.desktop",
                      "Software",
                      {"GNOME", "GTK", "System", "PackageManager"},
                      {"x-scheme-handler/appstream", "application/vnd.flatpak.ref"},
                      "",
                      {}};
// The same two types as the entry above in the opposite order, so the choice must not depend on
// which comes first.
const Entry kDiscover{"org.kde.discover.desktop",
                      "Discover",
                      {"Qt", "KDE", "System", "PackageManager"},
                      {"application/vnd.flatpak.ref", "x-scheme-handler/appstream"},
                      "",
                      {}};
// A package manager that handles no store types: it ranks behind a store front and is taken only
// when none is installed.
const Entry kSynaptic{
    "synaptic.desktop", "Synaptic Package Manager", {"PackageManager", "GTK", "System", "Settings"}, {}, "", {}};
// The reverse of Synaptic: no PackageManager category, so the Flatpak type alone must qualify it.
const Entry kStoreFront{"io.example.Store.desktop", "Store", {"Utility"}, {"application/vnd.flatpak.ref"}, "", {}};
// Shares the System category with the software centres, which must not be enough for the market
// button.
const Entry kXterm{"xterm.desktop", "XTerm", {"System", "TerminalEmulator"}, {}, "", {}};

}  // namespace

TEST(ButtonAppsTest, EachButtonTakesTheBestFittingInstalledApp) {
    struct Case {
        const char* what;
        std::vector<Entry> installed;
        linux::ButtonApps::Choice want;
    };
    // Expected ids stand in the order live TV, video, market, and "" means that no app fits. In
    // the first case Kodi takes live TV, so video goes to mpv, although VLC comes earlier in the
    // list; with Kodi alone, the same app takes both buttons.
    const Case cases[] = {
        {"the usual media box",
         {kXterm, kVlc, kMpv, kKodi, kSoftware},
         {"org.kodi.Kodi.desktop", "io.mpv.Mpv.desktop", "org.gnome.Software.desktop"}},
        {"a TV app before a file player that also lists TV",
         {kMpv, kHypnotix},
         {"hypnotix.desktop", "io.mpv.Mpv.desktop", ""}},
        {"a media centre without the TV category",
         {kJellyfin, kTotem},
         {"jellyfin.desktop", "org.gnome.Totem.desktop", ""}},
        {"a player of video types with no Video category", {kVlc, kRhythmbox}, {"", "org.videolan.VLC.desktop", ""}},
        {"the one TV app is the player too", {kKodi}, {"org.kodi.Kodi.desktop", "org.kodi.Kodi.desktop", ""}},
        {"editors, recorders and music players are not video players", {kKdenlive, kCheese, kRhythmbox}, {"", "", ""}},
        {"a store front before a package manager's panels",
         {kSynaptic, kDiscover},
         {"", "", "org.kde.discover.desktop"}},
        {"a Flatpak store front", {kStoreFront, kXterm}, {"", "", "io.example.Store.desktop"}},
        {"a package manager when it is all there is", {kSynaptic}, {"", "", "synaptic.desktop"}},
        {"nothing fits", {kXterm}, {"", "", ""}},
        {"no entries", {}, {"", "", ""}},
    };
    for (const Case& c : cases) {
        // Names the case in a failure, since the expectations below read the same for all of them.
        SCOPED_TRACE(c.what);
        const linux::ButtonApps::Choice got = linux::ButtonApps::choose(c.installed);
        EXPECT_EQ(got.liveTv, c.want.liveTv);
        EXPECT_EQ(got.video, c.want.video);
        EXPECT_EQ(got.market, c.want.market);
    }
}

TEST(ButtonAppsTest, TheSettingsWinWhereTheyNameAnApp) {
    linux::SystemSettings settings;
    // Without this setting mpv would take the video button, as in the first case above, so VLC
    // here can only come from the setting. The two fields left empty are still chosen from the
    // installed apps.
    settings.video = "org.videolan.VLC.desktop";
    const auto got = linux::ButtonApps::choose({kKodi, kMpv, kVlc, kSoftware}, settings);
    EXPECT_EQ(got.liveTv, "org.kodi.Kodi.desktop");
    EXPECT_EQ(got.video, "org.videolan.VLC.desktop");
    EXPECT_EQ(got.market, "org.gnome.Software.desktop");
}

class ButtonAppsHostTest : public SystemHostFixture {};

TEST_F(ButtonAppsHostTest, TheHostOffersTheInstalledAppsAndNoDownloads) {
    writeEntry(systemApps(), "org.kodi.Kodi",
               "Name=Kodi\nGenericName=Media Center\nExec=/bin/true\n"
               "Categories=AudioVideo;Video;Player;TV;\n");
    // The entry has no Video category, so the MimeType line must be read from the file for the
    // video button to find it.
    writeEntry(systemApps(), "org.videolan.VLC",
               "Name=VLC media player\nExec=/bin/true\n"
               "Categories=AudioVideo;Player;Recorder;\nMimeType=video/mp4;\n");
    // No MimeType here: the PackageManager category suffices while no other entry competes for the
    // market.
    writeEntry(systemApps(), "org.gnome.Software",
               "Name=Software\nExec=/bin/true\n"
               "Categories=System;PackageManager;\n");
    startHost();

    // The launcher's preferred lists name the chosen entries first.
    ASSERT_NE(host_->preferredListsDir(), "");
    // The comparison is exact, so the file holds the id alone, without a line break after it.
    EXPECT_EQ(readFile(host_->preferredListsDir() + "/tvList.txt"), "org.kodi.Kodi.desktop");
    EXPECT_EQ(readFile(host_->preferredListsDir() + "/moveList.txt"), "org.videolan.VLC.desktop");
    // The software centre is listed as the market.
    const auto list = appList();
    // The lookup uses the entry's own id, which still finds the app although its package name is
    // replaced. The pointer leads into `list`, which has to outlive it.
    const Listed* market = find(list, "org.gnome.Software.desktop");
    ASSERT_NE(market, nullptr);
    EXPECT_EQ(market->pkgName, "com.lumo.market");
    // No package source: the launcher is to offer no download.
    EXPECT_EQ(request(R"({"module":"download","method":"hasPackageSource"})"), "false");
}

TEST_F(ButtonAppsHostTest, AMediaCentreIsKnownInTheViewersLanguageToo) {
    // The viewer reads Polish: the translated GenericName says nothing the
    // choice knows, the untranslated one does.
    writeEntry(systemApps(), "org.example.Centre",
               "Name=Centre\nGenericName=Media Center\n"
               "GenericName[pl]=Centrum multimedialne\nExec=/bin/true\n"
               "Categories=AudioVideo;Video;Player;\n");
    startHost();
    // The entry has neither a TV category nor keywords, so the untranslated "Media Center" is all
    // that can win it the live-TV button; reading only the Polish text would leave this empty.
    EXPECT_EQ(host_->buttonApps().liveTv, "org.example.Centre.desktop");
}
