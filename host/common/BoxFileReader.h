#pragma once
// BoxFileReader: reads a box file (JSON) into a BoxConfig.
//
//   {
//     "clock": "2024-05-01T08:30:00Z",        (or milliseconds since 1970)
//     "channel": "desktop", "bootStart": false, "ethernet": false,
//     "locale": "zh-CN",                      (the viewer's language, BCP 47)
//     "timeZone": "Asia/Shanghai",            (IANA name; unknown: BoxFileError)
//     "model": "Lumo Box S1", "systemVersion": "9.0",
//     "support": {"forum", "group", "phone"}, (about page lines; none: hidden)
//     "launcherVersionCode": 1,
//     "wallpaperService": "http://127.0.0.1:8090/hot.json",
//     "wallpapers": "wallpapers",             (a folder of pictures the box serves)
//     "apps": [ {"pkgName", "className", "label", "iconPath", "type",
//                "verName", "verCode", "exec"} ],
//     "downloads": [ {"url", "source", "fail", "seconds", "app": {...}} ],
//     "wifi": { "enabled": true,
//               "networks": [ {"ssid", "level", "security", "password",
//                              "identity", "saved", "connected",
//                              "ip", "mask", "gateway", "dns"} ] },
//     "update": { "status", "versionCode", "versionName", "fileSize",
//                 "updateTime", "md5", "reportUrl", "updateUrl",
//                 "updateInfo", "source", "fail", "seconds" }
//   }
//
// Every member is optional; unknown members are ignored. Relative icon
// paths, download sources and the wallpapers folder are taken relative to
// the box file's folder. A file that is missing, not JSON, or has a member
// of the wrong type throws BoxFileError naming the file (and the line and
// column, or the member).

#include <cstdint>
#include <optional>
#include <string>

#include "host/common/BoxConfig.h"

namespace desktop {

class JsonFieldReader;

class BoxFileReader {
public:
    static BoxConfig readFile(const std::string& path);
    // `path` names the file in messages and anchors relative paths.
    static BoxConfig readText(const std::string& text, const std::string& path);

    // One application record; a relative icon path is taken relative to
    // `folder` ("" leaves it as it is).
    static BoxApp readApp(const JsonFieldReader& r, const std::string& folder);

    // "2024-05-01T08:30:00Z" (seconds and fraction optional, "Z" or
    // "+00:00" or no zone) as milliseconds since 1970 UTC; none when the
    // text is not such a time.
    static std::optional<int64_t> parseIsoUtc(const std::string& text);
};

}  // namespace desktop
