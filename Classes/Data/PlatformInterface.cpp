// The channel, the plain host requests and the shared helpers. The requests
// answered with records are in PlatformInterfaceRecords.cpp, the overlays in
// PlatformInterfaceOverlays.cpp.
#include "Classes/Data/PlatformInterface.h"

#include <cstdint>

#include "Classes/Data/HostChannel.h"
#include "Classes/Data/HostJson.h"
#include "Classes/Data/HostRequest.h"
#include "Classes/Data/RequestLog.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/TextRenderer.h"

namespace {

constexpr int64_t kFallbackTime = 1430435678;  // 2015-05-01, when the host has no clock
constexpr float kDesignWidth = 1920;
constexpr float kDesignHeight = 1080;

// Created and deleted without a lock, so the functions below must stay on one thread.
PlatformInterface* instance = nullptr;

// Arguments documented as never null are still guarded: a null one is sent
// as an empty string rather than crashing the launcher.
std::string text(const char* s) { return s ? std::string(s) : std::string(); }

}  // namespace

PlatformInterface* PlatformInterface::getInstance() {
    if (!instance) {
        instance = new PlatformInterface();
    }
    return instance;
}

PlatformInterface* PlatformInterface::getInstanceIfExists() { return instance; }

// Pointers obtained earlier dangle after this call. The next getInstance starts with empty app
// lists and an open remote-control gate.
void PlatformInterface::destroyInstance() {
    delete instance;
    instance = nullptr;
}

// ---- the channel ----

std::string PlatformInterface::request(const char* json) {
    // Without a channel the reply stays empty and the exchange is still logged, so callers see ""
    // as "no answer" and choose their own default.
    std::string requestText = text(json);
    HostChannel* channel = getHostChannel();
    std::string reply = channel ? channel->request(requestText) : std::string();
    RequestLog::logRequest(requestText, reply);
    return reply;
}

// The text must outlive the whole call, and it does even if text() returns a temporary. Requests
// are named locals because a temporary cannot bind to this reference.
std::string PlatformInterface::send(HostRequest& hostRequest) { return request(hostRequest.text().c_str()); }

// ---- host requests ----

int64_t PlatformInterface::getAndroidTime() {
    HostRequest r("time", "getTime");
    std::string reply = send(r);
    // Only an empty reply selects the fallback; any other text goes to the parser, even if it
    // holds no number.
    return reply.empty() ? kFallbackTime : HostJson::secondsFromMillisText(reply);
}

std::string PlatformInterface::getCacheDir() {
    HostRequest r("common", "getCacheDir");
    return send(r);
}

std::string PlatformInterface::getFilesDir() {
    HostRequest r("common", "getFilesDir");
    return send(r);
}

void PlatformInterface::checkUpdate(const std::string& tag) {
    HostRequest r("update", "checkUpdate");
    send(r.addString("tag", tag));
}

// A null digest is sent here as an empty "md5" member, unlike in downloadApk, which leaves the
// member out.
void PlatformInterface::download(const char* url, const char* md5) {
    HostRequest r("update", "download");
    send(r.addString("updateUrl", text(url)).addString("md5", text(md5)));
}

void PlatformInterface::openApp(const char* pkg, const char* cls) {
    HostRequest r("app", "openApp");
    send(r.addString("pkgName", text(pkg)).addString("className", text(cls)));
}

void PlatformInterface::deleteApp(const std::string& pkg) {
    HostRequest r("common", "deleteApp");
    send(r.addString("pkgName", pkg));
}

void PlatformInterface::installApk(const char* path) {
    HostRequest r("update", "installApk");
    send(r.addString("filePath", text(path)));
}

// Differs from installApk on the wire: the method name is the same, but the group is "common" and
// the path travels as "apkPath".
void PlatformInterface::installAllApk(const char* path) {
    HostRequest r("common", "installApk");
    send(r.addString("apkPath", text(path)));
}

bool PlatformInterface::isPackageInstalled(const char* pkg) {
    HostRequest r("app", "isPackageInstalled");
    // An empty reply counts as not installed, so a missing channel gives false.
    return send(r.addString("pkgName", text(pkg))) == "true";
}

void PlatformInterface::downloadApk(const char* url, const char* md5) {
    HostRequest r("download", "download");
    send(r.addString("url", text(url)).addOptionalString("md5", md5));
}

bool PlatformInterface::hasPackageSource() {
    HostRequest r("download", "hasPackageSource");
    // Compared the other way round from isPackageInstalled: here an empty reply means yes.
    return send(r) != "false";
}

void PlatformInterface::openWifi() {
    HostRequest r("wifi", "openWifi");
    send(r);
}

void PlatformInterface::closeWifi() {
    HostRequest r("wifi", "closeWifi");
    send(r);
}

int PlatformInterface::getWifiStatus() {
    HostRequest r("wifi", "getWifiStatus");
    // Kept in 64 bits until it is clamped, so that an oversized status such as 3000000000 becomes
    // 2147483647 instead of wrapping to a negative number.
    const int64_t status = HostJson::leadingInteger(send(r));
    return status < INT32_MIN ? INT32_MIN : status > INT32_MAX ? INT32_MAX : static_cast<int>(status);
}

void PlatformInterface::connectDidozi(const char* ssid) {
    HostRequest r("wifi", "connectDidozi");
    send(r.addString("ssid", text(ssid)));
}

void PlatformInterface::connectSecurity(const char* ssid, const char* identify, const char* password) {
    HostRequest r("wifi", "connectSecurity");
    // The optional pointers are passed on without text(), which would turn null into "" and lose
    // the difference between an absent member and an empty one.
    send(r.addString("ssid", text(ssid))
             .addOptionalString("identify", identify)
             .addOptionalString("password", password));
}

void PlatformInterface::forget(const char* ssid) {
    HostRequest r("wifi", "forget");
    send(r.addString("ssid", text(ssid)));
}

void PlatformInterface::sendAccessPointChange(bool on) {
    HostRequest r("wifi", "sendAccessPointChange");
    send(r.addBool("sendAccessPointChange", on));
}

std::string PlatformInterface::getWifiTitle() {
    HostRequest r("wifi", "getWifiTitle");
    return send(r);
}

std::string PlatformInterface::getWifiAvailability() {
    HostRequest r("wifi", "getWifiAvailability");
    return send(r);
}

void PlatformInterface::blurImageFile(const char* src, const char* dst) {
    HostRequest r("common", "blurImageFile");
    send(r.addString("srcPath", text(src)).addString("dstPath", text(dst)));
}

bool PlatformInterface::getBootStart() {
    HostRequest r("common", "getBootStart");
    return send(r) == "true";
}

void PlatformInterface::setBootStart(bool on) {
    HostRequest r("common", "setBootStart");
    send(r.addBool("bootStart", on));
}

void PlatformInterface::sendEvent(const std::string& id, const std::string& category, const std::string& action,
                                  const std::string& label) {
    HostRequest r("analysis", "sendEvent");
    r.addString("id", id)
        .addString("categery", category)
        .addString("action", action)
        .addString("label", label)
        .addInt("value", 0);
    // Built once and passed to request() directly, so the logged text is exactly the text that is
    // sent.
    std::string body = r.text();
    LUMO_LOGD("PlatformInterface::sendEvent buffer.GetString() = %s", body.c_str());
    request(body.c_str());
}

std::string PlatformInterface::getChannel() {
    HostRequest r("common", "getChannel");
    return send(r);
}

std::string PlatformInterface::getHotWallpaperUrl() {
    HostRequest r("common", "getHotWallpaperUrl");
    return send(r);
}

std::string PlatformInterface::getLocale() {
    HostRequest r("common", "getLocale");
    return send(r);
}

std::string PlatformInterface::getUtcOffset() {
    HostRequest r("time", "getUtcOffset");
    return send(r);
}

std::string PlatformInterface::getBoxInfo() {
    HostRequest r("common", "getBoxInfo");
    return send(r);
}

// ---- shared helpers ----

std::vector<std::string> PlatformInterface::stringSplit(std::string text, std::string separator) {
    std::vector<std::string> pieces;
    // This case must leave early: an empty separator is found at `start` itself, so the loop below
    // would never advance.
    if (separator.empty()) {  // nothing to split at: the whole text is one piece
        if (!text.empty()) {
            pieces.push_back(text);
        }
        return pieces;
    }
    // `start` is the first character not yet handed out. Splitting ",a,,b," at "," finds matches
    // at 0, 2, 3 and 5; those at 0 and 3 have nothing before them and are skipped, which leaves
    // "a" and "b".
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size()) {
        if (at > start) {
            pieces.push_back(text.substr(start, at - start));
        }
    }
    // Takes the piece after the last separator, or the whole text when none was found; a text
    // ending in a separator has no such piece.
    if (start < text.size()) {
        pieces.push_back(text.substr(start));
    }
    return pieces;
}

// Fills the given member list on first use and answers a copy, so callers may change what they
// get. An empty cache means "not loaded yet", so a missing file, or one without names, is looked
// for again on the next call.
std::vector<std::string> PlatformInterface::preferredList(std::vector<std::string>& cache, const char* file) {
    if (cache.empty()) {
        if (auto contents = engine::FileUtils::getInstance()->getStringFromFile(file)) {
            // Pieces are not trimmed: "a, b" gives "a" and " b", and a line break at the end of
            // the file stays in the last name.
            cache = stringSplit(*contents, ",");
        }
    }
    return cache;
}

std::vector<std::string> PlatformInterface::getTvList() { return preferredList(tvList_, "tvList.txt"); }

std::vector<std::string> PlatformInterface::getMoveList() { return preferredList(moveList_, "moveList.txt"); }

// The limit is a width, not a number of characters: a count of 8 at size 30 allows 240 units,
// which may hold more than 8 narrow letters. The cut is measured in Arial, so it suits a label
// drawn in that font and size.
std::string PlatformInterface::subStringWithEllipsis(const char* label, int count, float fontSize) {
    return engine::TextRenderer::current().cutToWidth(text(label), "Arial", fontSize,
                                                      static_cast<float>(count) * fontSize);
}

void PlatformInterface::screenShowByExactFit() {
    engine::Director::getInstance()->setDesignResolutionSize({kDesignWidth, kDesignHeight});
}

void PlatformInterface::screenShowByFixed() {}

float PlatformInterface::getScreenHeightOffsetY() {
    // A window 1200 high gives 60; one lower than the design height gives a negative offset, such
    // as -40 for 1000.
    return (engine::Director::getInstance()->getWinSize().height - kDesignHeight) / 2;
}

void PlatformInterface::enterForeground() {
    // No user data is passed, so listeners learn nothing beyond the event's name.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("android.enter.foreground");
}
