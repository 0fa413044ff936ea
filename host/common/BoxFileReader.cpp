/*
 * Turns the JSON text of a box file into a BoxConfig and rejects values outside their ranges.
 * readFile loads the bytes and passes them to readText, which parses them and reads section after
 * section over the struct's defaults, so an absent key keeps its default. Relative paths are
 * resolved against the box file's folder as they are read. The check that compares networks with
 * each other runs last, because it needs the complete list.
 */
#include "host/common/BoxFileReader.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/common/BoxFileError.h"
#include "host/common/JsonFieldReader.h"
#include "host/common/PowerRequests.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

// Made absolute before taking the parent: a bare name such as box.json would otherwise have an
// empty folder instead of the working directory.
std::string folderOf(const std::string& path) {
    fs::path folder = fs::absolute(fs::path(path)).parent_path();
    return folder.lexically_normal().string();
}

// A path relative to the box file's folder becomes absolute; URLs and
// absolute paths stay as they are.
std::string anchored(const std::string& value, const std::string& folder) {
    // Empty stays empty; joined to the folder, an unset path would turn into the folder itself.
    // With folder /demo, "../img/a.png" becomes /img/a.png.
    if (value.empty() || value.find("://") != std::string::npos || value[0] == '/') return value;
    return (fs::path(folder) / value).lexically_normal().string();
}

std::string fileSource(const std::string& source, const std::string& folder) {
    if (source.empty() || source.find("://") != std::string::npos) return source;
    return "file://" + anchored(source, folder);
}

void readSeconds(const JsonFieldReader& r, double& out) {
    r.read("seconds", out);
    if (out < 0 || out > 3600) r.fail("seconds", "expected 0 to 3600 seconds");
}

BoxDownload readDownload(const JsonFieldReader& r, const std::string& folder) {
    BoxDownload d;
    r.read("url", d.url);
    if (d.url.empty()) r.fail("url", "a download needs its address");
    r.read("source", d.source);
    d.source = fileSource(d.source, folder);
    r.read("fail", d.fail);
    readSeconds(r, d.seconds);
    if (r.has("app")) d.app = BoxFileReader::readApp(r.object("app"), folder);
    return d;
}

BoxNetwork readNetwork(const JsonFieldReader& r) {
    BoxNetwork n;
    r.read("ssid", n.ssid);
    if (n.ssid.empty()) r.fail("ssid", "a network needs a name");
    r.read("level", n.level);
    if (n.level < 0 || n.level > 2) r.fail("level", "expected a signal level of 0 to 2");
    r.read("security", n.security);
    if (n.security < 0 || n.security > 3) r.fail("security", "expected a security kind of 0 to 3");
    r.read("password", n.password);
    r.read("identity", n.identity);
    r.read("saved", n.saved);
    r.read("connected", n.connected);
    r.read("ip", n.ip);
    r.read("mask", n.mask);
    r.read("gateway", n.gateway);
    r.read("dns", n.dns);
    // A network joined at power-on has to be a known one, so connected wins even over an explicit
    // "saved": false.
    if (n.connected) n.saved = true;
    return n;
}

BoxUpdateOffer readUpdate(const JsonFieldReader& r, const std::string& folder) {
    BoxUpdateOffer u;
    r.read("status", u.status);
    r.read("fileSize", u.fileSize);
    r.read("updateTime", u.updateTime);
    r.read("md5", u.md5);
    r.read("reportUrl", u.reportUrl);
    r.read("updateUrl", u.updateUrl);
    r.read("updateInfo", u.updateInfo);
    r.read("versionCode", u.versionCode);
    r.read("versionName", u.versionName);
    r.read("source", u.source);
    u.source = fileSource(u.source, folder);
    r.read("fail", u.fail);
    readSeconds(r, u.seconds);
    return u;
}

void readClock(const JsonFieldReader& r, BoxConfig& config) {
    const rapidjson::Value* clock = r.member("clock");
    // Leaves clockMs without a value, which stands for the system clock.
    if (!clock) return;
    if (clock->IsString()) {
        config.clockMs = BoxFileReader::parseIsoUtc(clock->GetString());
        if (!config.clockMs) r.fail("clock", "expected an ISO 8601 UTC time such as 2024-05-01T08:30:00Z");
    } else if (clock->IsInt64() && clock->GetInt64() >= 0) {
        config.clockMs = clock->GetInt64();
    } else {
        r.fail("clock", "expected an ISO 8601 UTC time or milliseconds since 1970");
    }
}

void checkNetworks(const BoxConfig& config) {
    int connected = 0;
    for (size_t i = 0; i < config.networks.size(); ++i) {
        if (config.networks[i].connected) ++connected;
        // Compares each network with the earlier ones only, so the message points at the repeat:
        // names A, B, A report index 2.
        for (size_t j = 0; j < i; ++j) {
            if (config.networks[j].ssid == config.networks[i].ssid) {
                throw BoxFileError(config.path + ": wifi.networks[" + std::to_string(i) + "].ssid: \"" +
                                   config.networks[i].ssid + "\" is listed twice");
            }
        }
    }
    if (connected > 1) {
        throw BoxFileError(config.path + ": wifi.networks: only one network can be connected");
    }
}

}  // namespace

BoxApp BoxFileReader::readApp(const JsonFieldReader& r, const std::string& folder) {
    BoxApp app;
    r.read("pkgName", app.pkgName);
    r.read("className", app.className);
    r.read("label", app.label);
    r.read("iconPath", app.iconPath);
    r.read("type", app.type);
    r.read("verName", app.verName);
    r.read("verCode", app.verCode);
    r.read("exec", app.exec);
    app.iconPath = anchored(app.iconPath, folder);
    return app;
}

BoxConfig BoxFileReader::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BoxFileError(path + ": cannot open the box file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw BoxFileError(path + ": cannot read the box file");
    return readText(text.str(), path);
}

// "screenSaverMinutes" (0 to a day's minutes) and "power": {"powerOff",
// "reboot", "suspend"}, each optional.
static void readScreenAndPower(const JsonFieldReader& root, BoxConfig& config, const std::string& path) {
    root.read("screenSaverMinutes", config.screenSaverMinutes);
    if (config.screenSaverMinutes < 0 || config.screenSaverMinutes > kMaxScreenSaverMinutes) {
        throw BoxFileError(path + ": \"screenSaverMinutes\" must be 0 (off) to " +
                           std::to_string(kMaxScreenSaverMinutes));
    }
    if (root.has("power")) {
        // The three switches start out true, so a file turns off just those it sets to false.
        JsonFieldReader power = root.object("power");
        power.read("powerOff", config.power.powerOff);
        power.read("reboot", config.power.reboot);
        power.read("suspend", config.power.suspend);
    }
}

BoxConfig BoxFileReader::readText(const std::string& text, const std::string& path) {
    rapidjson::Document doc;
    parseJsonOrThrow(doc, text, path);
    JsonFieldReader root(doc, path, "");
    const std::string folder = folderOf(path);

    BoxConfig config;
    config.path = path;
    readClock(root, config);
    root.read("channel", config.channel);
    root.read("locale", config.locale);
    root.read("timeZone", config.timeZone);
    root.read("model", config.model);
    root.read("systemVersion", config.systemVersion);
    if (root.has("support")) {
        JsonFieldReader support = root.object("support");
        support.read("forum", config.supportForum);
        support.read("group", config.supportGroup);
        support.read("phone", config.supportPhone);
    }
    root.read("wallpaperService", config.wallpaperService);
    root.read("wallpapers", config.wallpapersDir);
    config.wallpapersDir = anchored(config.wallpapersDir, folder);
    root.read("bootStart", config.bootStart);
    root.read("ethernet", config.ethernet);
    root.read("launcherVersionCode", config.launcherVersionCode);
    root.forEachObject("apps",
                       [&](const JsonFieldReader& r) { config.apps.push_back(BoxFileReader::readApp(r, folder)); });
    root.forEachObject("downloads",
                       [&](const JsonFieldReader& r) { config.downloads.push_back(readDownload(r, folder)); });
    if (root.has("wifi")) {
        JsonFieldReader wifi = root.object("wifi");
        wifi.read("enabled", config.wifiEnabled);
        wifi.forEachObject("networks", [&](const JsonFieldReader& r) { config.networks.push_back(readNetwork(r)); });
    }
    // The optional stays empty without this key, which keeps "no offer" apart from an offer made
    // of defaults. Even an empty object is an offer, as status defaults to 0.
    if (root.has("update")) config.update = readUpdate(root.object("update"), folder);
    readScreenAndPower(root, config, path);
    checkNetworks(config);
    return config;
}

// Reads date, hour and minute first, then optional seconds, fraction and zone, with pos marking
// how far the text is used up. Returns milliseconds since 1970, or nothing when a part is
// malformed or out of range.
std::optional<int64_t> BoxFileReader::parseIsoUtc(const std::string& text) {
    int year, month, day, hour, minute, second = 0, consumed = 0;
    // %n stores the number of characters read and is not counted in the result, hence 5 for six
    // outputs. For 2024-05-01T08:30 consumed is 16, where the optional part would begin.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d%n", &year, &month, &day, &hour, &minute, &consumed) != 5) {
        return std::nullopt;
    }
    size_t pos = static_cast<size_t>(consumed);
    int millis = 0;
    if (pos < text.size() && text[pos] == ':') {
        int used = 0;
        if (std::sscanf(text.c_str() + pos, ":%2d%n", &second, &used) != 1) return std::nullopt;
        pos += static_cast<size_t>(used);
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            int digits = 0;
            while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
                // Digits after the third are skipped, not rounded: .2509 gives 250.
                if (digits < 3) millis = millis * 10 + (text[pos] - '0');
                ++digits;
                ++pos;
            }
            if (digits == 0) return std::nullopt;
            // Scales a short fraction up to milliseconds: .5 was read as 5 and becomes 500.
            for (; digits < 3; ++digits) millis *= 10;
        }
    }
    std::string zone = text.substr(pos);
    // Whatever is left must be a UTC mark or nothing, so trailing text and offsets such as +08:00
    // are refused.
    if (!zone.empty() && zone != "Z" && zone != "+00:00") return std::nullopt;
    // Second 60 is let through for leap seconds; timegm carries it over, so 23:59:60 becomes
    // midnight of the next day.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 || year < 1970 ||
        hour < 0 || minute < 0 || second < 0) {
        return std::nullopt;
    }
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so May 2024 is stored as 124 and 4.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm takes the fields as UTC; mktime would shift them by the host's own time zone.
    time_t seconds = timegm(&tm);
    if (seconds < 0) return std::nullopt;
    return static_cast<int64_t>(seconds) * 1000 + millis;
}

}  // namespace desktop
