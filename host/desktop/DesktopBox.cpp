/*
 * Assembles the simulated box and routes the launcher's JSON requests to its parts. The
 * constructor loads the time zone and the state, builds the parts over one shared BoxContext and
 * fills the request table. After that, request finds a handler, which answers at once or starts
 * work whose result follows as a message. Delayed work such as installs and update checks moves on
 * in update, so it stalls unless update keeps being called. Changes to state_ reach the disk
 * through persist.
 */
#include "host/desktop/DesktopBox.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "host/common/BoxFileError.h"
#include "host/common/BoxFileReader.h"
#include "host/common/BoxJson.h"
#include "host/common/DownloadRequests.h"
#include "host/common/GaussianBlur.h"
#include "host/common/PowerRequests.h"
#include "host/common/RequestArgs.h"
#include "host/common/RequestTable.h"
#include "host/common/WifiRequests.h"

namespace desktop {

std::unique_ptr<DesktopBox> DesktopBox::open(const std::string& boxFile, const std::string& dataDir,
                                             TimeSource timeSource) {
    return std::make_unique<DesktopBox>(BoxFileReader::readFile(boxFile), dataDir, std::move(timeSource));
}

// Members are initialised in the order the class declares them, so config_ must stay declared
// before clock_ and power_, which read it. The parameter config is moved from here; the body has
// to use config_. A throw below leaves no box behind, and the destructor's body does not run.
DesktopBox::DesktopBox(BoxConfig config, const std::string& dataDir, TimeSource timeSource)
    : config_(std::move(config)),
      dataDir_(dataDir),
      clock_(config_.clockMs, std::move(timeSource)),
      worker_(std::make_unique<BoxWorker>(&GaussianBlur::releaseThreadState)) {
    auto* files = engine::FileUtils::getInstance();
    if (dataDir_.empty() || !files->createDirectory(dataDir_)) {
        throw BoxFileError(dataDir_ + ": cannot create the data directory");
    }
    zone_ = TimeZoneRules::loadZone(config_.timeZone);
    // The fallback applies only when the box file keeps the default zone; any other name that
    // fails to load ends in the throw below. POSIX rules count hours west of Greenwich as
    // positive, so "CST-8" is eight hours east, an offset of 28800 seconds.
    if (!zone_ && config_.timeZone == BoxConfig().timeZone) {
        // A system without the time-zone database still shows the default zone.
        zone_ = TimeZoneRules::fromPosixRule("CST-8");
    }
    if (!zone_) {
        throw BoxFileError(config_.path + ": timeZone: \"" + config_.timeZone + "\" is not a zone of the system's " +
                           "time-zone database (" + TimeZoneRules::kZoneInfoDir + ")");
    }
    state_ = BoxState::load(stateFilePath(), config_);
    // Made here, on the UI thread, before the worker can post to it.
    engine::Director::getInstance();
    // The parts below are handed this one context, and AppCatalog stores a reference to it, so
    // context_ must be made before them and outlive them; its place ahead of them in the class
    // sees to the second. The callback lets a part save the state without knowing the file's path.
    context_ = std::make_unique<BoxContext>(
        BoxContext{config_, state_, messenger_, timeline_, clock_, *worker_, dataDir_, [this] { persist(); }});
    apps_ = std::make_unique<AppCatalog>(*context_);
    wifi_ = std::make_unique<WifiRadio>(*context_);
    downloads_ = std::make_unique<DownloadDesk>(*context_);
    // A configured service address wins over a local folder. With neither, wallpapers_ stays null
    // and hotWallpaperUrl answers an empty string.
    if (config_.wallpaperService.empty() && !config_.wallpapersDir.empty()) {
        wallpapers_ = std::make_unique<WallpaperService>(config_.wallpapersDir, dataDir_ + "/cache/wallpapers");
    }
    addHandlers();
}

DesktopBox::~DesktopBox() {
    // The worker's jobs use the parts below (and may be fetching from the
    // wallpaper service): it goes first.
    worker_.reset();
    wallpapers_.reset();
}

void DesktopBox::persist() {
    // A failed save is only logged: the change stays in memory and goes out with the next save
    // that succeeds.
    if (!state_.save(stateFilePath())) LUMO_LOGE("box: cannot write %s", stateFilePath().c_str());
}

void DesktopBox::update() {
    if (clock_.crossedMinute()) {
        messenger_.send(
            BoxJson::message("time", "gtm", [this](BoxJson::Writer& w) { BoxJson::string(w, "time", timeText()); }));
    }
    timeline_.runDue(clock_.elapsedSeconds());
    apps_->spawner().reapFinished();
}

void DesktopBox::waitForIdle() { worker_->waitForIdle(); }

// ---- requests ----

std::string DesktopBox::request(const std::string& json) { return requests_.answer(json); }

// The handlers are kept in requests_ after this function returns, so the locals none and flag are
// captured by value. Answers are plain text, which is why booleans travel as "true" or "false" and
// a request with nothing to tell answers none.
void DesktopBox::addHandlers() {
    const std::string none;
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };

    requests_.on("time", "getTime", [this](const RequestArgs&) { return timeText(); });
    requests_.on("common", "getFilesDir", [this](const RequestArgs&) { return dataDir_; });
    requests_.on("common", "getCacheDir", [this](const RequestArgs&) { return cacheDir(); });
    requests_.on("common", "getChannel", [this](const RequestArgs&) { return config_.channel; });
    requests_.on("common", "getLocale", [this](const RequestArgs&) { return config_.locale; });
    requests_.on("time", "getUtcOffset", [this](const RequestArgs&) { return utcOffsetText(); });
    requests_.on("common", "getBoxInfo", [this](const RequestArgs&) { return boxInfoReply(); });
    requests_.on("common", "getHotWallpaperUrl", [this](const RequestArgs&) { return hotWallpaperUrl(); });
    requests_.on("common", "getBootStart", [this, flag](const RequestArgs&) { return flag(state_.bootStart); });
    requests_.on("common", "setBootStart", [this, none](const RequestArgs& a) {
        state_.bootStart = a.boolean("bootStart");
        persist();
        return none;
    });
    requests_.on("analysis", "sendEvent", [none](const RequestArgs& a) {
        LUMO_LOGI("box: event id=%s categery=%s action=%s label=%s", a.string("id").c_str(),
                  a.string("categery").c_str(), a.string("action").c_str(), a.string("label").c_str());
        return none;
    });

    requests_.on("app", "getAppList", [this](const RequestArgs&) { return apps_->appListReply(); });
    requests_.on("app", "isPackageInstalled",
                 [this, flag](const RequestArgs& a) { return flag(apps_->isInstalled(a.string("pkgName"))); });
    requests_.on("app", "openApp", [this, none](const RequestArgs& a) {
        apps_->open(a.string("pkgName"), a.string("className"));
        return none;
    });
    requests_.on("common", "deleteApp", [this, none](const RequestArgs& a) {
        apps_->remove(a.string("pkgName"));
        return none;
    });
    // This row and the "update" one below share install and differ only in the argument that
    // carries the path: apkPath here, filePath there.
    requests_.on("common", "installApk", [this, none](const RequestArgs& a) {
        install(a.string("apkPath"));
        return none;
    });
    requests_.on("update", "installApk", [this, none](const RequestArgs& a) {
        install(a.string("filePath"));
        return none;
    });

    // The box downloads the main buttons' default apps (its "downloads").
    addDownloadRequests(requests_, *downloads_, {true, [this](const std::string& tag) { checkUpdate(tag); }});
    addWifiRequests(requests_, *wifi_);
    addPowerRequests(requests_, power_);
    addScreenSaverRequest(requests_, config_.screenSaverMinutes);
}

// The zone's offset at the box's own clock, so a box file's clock can run
// across a change to or from daylight saving time.
std::string DesktopBox::utcOffsetText() const {
    const int64_t ms = clock_.nowMs();
    // Division truncates toward zero, so times before 1970 need rounding down: -1500 ms gives -1,
    // and the remainder -500 takes off one more, making -2. Without it the offset would be looked
    // up a second late.
    const int64_t seconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    return std::to_string(zone_ ? zone_->offsetAt(seconds) : 8 * 3600);
}

std::string DesktopBox::boxInfoReply() const {
    return BoxJson::boxInfoReply(
        {config_.model, config_.systemVersion, config_.supportForum, config_.supportGroup, config_.supportPhone});
}

std::string DesktopBox::timeText() const {
    // Always 13 digits, so that its first 10 are the seconds.
    char text[32];
    // Zero padding keeps small clocks in shape: 5000 ms becomes "0000000005000", whose first ten
    // digits read as 5 seconds.
    std::snprintf(text, sizeof text, "%013lld", static_cast<long long>(clock_.nowMs()));
    return text;
}

std::string DesktopBox::cacheDir() const {
    std::string dir = dataDir_ + "/cache";
    // Created on each request, so the folder comes back if it was deleted while the box runs.
    engine::FileUtils::getInstance()->createDirectory(dir);
    return dir;
}

std::string DesktopBox::hotWallpaperUrl() const {
    if (!config_.wallpaperService.empty()) return config_.wallpaperService;
    return wallpapers_ ? wallpapers_->listUrl() : std::string();
}

void DesktopBox::checkUpdate(const std::string& tag) {
    context_->later(kCheckSeconds, [this, tag] {
        const auto& offer = config_.update;
        // Compared when the delay is over, not when the check was asked, so an update installed in
        // between counts. The offer must be strictly newer: with version 5 installed, an offer of
        // 5 sends null, as does a box file with no offer.
        const bool newer = offer && offer->versionCode > state_.launcherVersionCode;
        messenger_.send(updateCheckMessage(tag, newer ? &*offer : nullptr));
    });
}

// Sorts a downloaded file into one of two kinds: an app package, which is installed after
// kInstallSeconds, or the launcher's own update, which takes effect at once. A missing file or one
// downloads_ does not recognise is logged and changes nothing.
void DesktopBox::install(const std::string& path) {
    if (!engine::FileUtils::getInstance()->isFileExist(path)) {
        LUMO_LOGW("box: install: no package at \"%s\"", path.c_str());
        return;
    }
    if (const BoxApp* app = downloads_->packageAt(path)) {
        // The job runs later, so it carries its own copy instead of relying on the pointer from
        // downloads_ still being good by then.
        BoxApp copy = *app;
        context_->later(kInstallSeconds, [this, copy] { apps_->install(copy); });
        return;
    }
    if (downloads_->isUpdatePackage(path) && config_.update) {
        // Raising the stored version is the whole installation; checkUpdate then no longer finds
        // the same offer newer.
        state_.launcherVersionCode = config_.update->versionCode;
        persist();
        LUMO_LOGI("box: installed launcher version %s", config_.update->versionName.c_str());
        return;
    }
    LUMO_LOGW("box: install: \"%s\" is not a package this box downloaded", path.c_str());
}

}  // namespace desktop
