#pragma once
// SystemSettings: the system host's own settings, a small JSON file
// (default: "lumo-launcher/system-host.json" in the user's config directory):
//
//   {"liveTv": "org.example.Television.desktop",
//    "video": "org.example.Movies.desktop",
//    "market": "org.example.Software.desktop",
//    "channel": "linux",
//    "wallpapers": "/home/tv/Pictures/Wallpapers",
//    "wallpaperService": "http://192.168.1.5:8090/hot.json",
//    "screenSaverMinutes": 10}
//
// liveTv and video are the desktop ids the live-TV and video buttons take
// the first time (before the viewer chooses); market is the app behind the
// market button (ButtonApps chooses those left open). wallpapers is the
// folder of pictures the host serves as its hot wallpapers (default:
// LocalWallpapers finds one); wallpaperService an outside service, which
// wins over it; screenSaverMinutes the minutes without a key before the
// launcher's screen saver (0: never). Every member is optional; a file that is missing leaves
// them all empty, one that is not such JSON is reported and ignored.

#include <string>

namespace linux {

struct SystemSettings {
    std::string liveTv;
    std::string video;
    std::string market;
    std::string channel = "linux";
    std::string wallpapers;
    std::string wallpaperService;
    std::string model;         // the about page's model line; "" = the machine's own (DMI)
    std::string supportForum;  // the about page's support lines; "" = none
    std::string supportGroup;
    std::string supportPhone;
    int screenSaverMinutes = 10;

    static std::string defaultPath();
    static SystemSettings read(const std::string& path);
};

}  // namespace linux
