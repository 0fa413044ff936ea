#pragma once
// What a box file describes: the simulated box as it comes out of the
// factory. BoxFileReader fills it; BoxState records what changed since.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// One application, with the members of the launcher's application record.
// Missing members keep these defaults.
struct BoxApp {
    std::string pkgName;
    std::string className;
    std::string label;
    std::string iconPath;  // absolute once read (relative to the box file)
    int type = 0;
    std::string verName;
    int verCode = 0;
    std::string exec;  // command line started by openApp; "" = none
};

// A package that can be downloaded: its address, what it installs, and
// where the bytes really come from.
struct BoxDownload {
    std::string url;     // the address the launcher asks for
    std::string source;  // fetched instead of url when set (file://, http://)
    bool fail = false;   // the download always fails (for testing)
    double seconds = 0;  // box time the download takes at least
    BoxApp app;
};

// Security kinds as the launcher's Wi-Fi screens read them.
enum class WifiSecurity : int { Open = 0, Wep = 1, Psk = 2, Eap = 3 };

struct BoxNetwork {
    std::string ssid;
    int level = 2;           // signal level, 0 (weak) to 2 (strong)
    int security = 0;        // WifiSecurity number
    std::string password;    // what connectSecurity must be given
    std::string identity;    // user name for EAP networks; "" = any
    bool saved = false;      // the box already knows it
    bool connected = false;  // joined at power-on
    std::string ip = "192.168.1.100";
    std::string mask = "255.255.255.0";
    std::string gateway = "192.168.1.1";
    std::string dns = "192.168.1.1";
};

// The self-update offer that checkUpdate answers with.
struct BoxUpdateOffer {
    int status = 0;  // 0 or 2 offer an update
    int fileSize = -1;
    std::string updateTime;
    std::string md5;
    std::string reportUrl;
    std::string updateUrl;
    std::string updateInfo;  // release notes, lines separated by "\r\n"
    int versionCode = -1;
    std::string versionName;
    std::string source;  // fetched instead of updateUrl when set
    bool fail = false;
    double seconds = 0;  // box time the download takes at least
};

// What the box's power menu may offer.
struct BoxPowerConfig {
    bool powerOff = true;
    bool reboot = true;
    bool suspend = true;
};

struct BoxConfig {
    std::string path;                // the box file itself
    std::optional<int64_t> clockMs;  // start time; none = system clock
    std::string channel = "desktop";
    std::string locale = "zh-CN";            // the viewer's language, a BCP 47 tag
    std::string timeZone = "Asia/Shanghai";  // an IANA zone name of the system's database
    std::string model;                       // the box's model name; "" = not told
    std::string systemVersion;               // the box's system version; "" = not told
    std::string supportForum;                // support lines of the about page; "" = none
    std::string supportGroup;
    std::string supportPhone;
    std::string wallpaperService;  // an outside service; wins over wallpapersDir
    std::string wallpapersDir;     // pictures the box serves itself (absolute once read)
    bool bootStart = false;
    bool ethernet = false;        // a cable is plugged in
    int launcherVersionCode = 0;  // the launcher installed at power-on
    bool wifiEnabled = true;
    std::vector<BoxApp> apps;
    std::vector<BoxDownload> downloads;
    std::vector<BoxNetwork> networks;
    std::optional<BoxUpdateOffer> update;
    int screenSaverMinutes = 10;  // without a key; 0 = never
    BoxPowerConfig power;
};

}  // namespace desktop
