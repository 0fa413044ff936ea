#pragma once
// ButtonApps: the installed apps the market, live-TV and video buttons take
// when the system host's settings name none for them.
//
//   live TV  an entry of the TV category (a media centre first, a plain file
//            player last), else a media centre (GenericName, Keywords or
//            Name saying "media center"/"media centre"/"HTPC")
//   video    a player: Video, or Player/AudioVideo with video types in its
//            MimeType; editors and recorders are not players; the live-TV
//            choice only when no other player is there
//   market   a software centre: the PackageManager category, or an entry
//            that opens appstream: links or Flatpak references (a store
//            front); the settings panels of a package manager come last
//
// Among equally fitting entries the first by name (in the viewer's
// collation) wins. A button nothing fits gets "" (the launcher then says so
// when OK is pressed on it). A button the settings name keeps that entry.
//
//   ButtonApps::Choice choice = ButtonApps::choose(ButtonApps::installed(), settings);

#include <gio/gdesktopappinfo.h>

#include <string>
#include <vector>

#include "host/linux/SystemSettings.h"

namespace linux {

class ButtonApps {
public:
    // What a desktop entry says about itself, as far as the choice needs.
    struct Entry {
        std::string id;                       // "org.example.Player.desktop"
        std::string name;                     // localised Name
        std::vector<std::string> categories;  // Categories
        std::vector<std::string> mimeTypes;   // MimeType
        std::string genericName;              // localised GenericName
        std::vector<std::string> keywords;    // localised Keywords, and the untranslated Name, GenericName, Keywords
    };
    struct Choice {
        std::string liveTv;
        std::string video;
        std::string market;
    };

    // The entries that should be shown (read as DesktopEntryFiles reads them).
    static std::vector<Entry> installed();
    // What one entry says, `info` read from its file.
    static Entry entryOf(const std::string& id, GDesktopAppInfo* info);
    // The settings' ids where they name one, the best fitting entries for
    // the others.
    static Choice choose(const std::vector<Entry>& entries, const SystemSettings& settings = {});
};

}  // namespace linux
