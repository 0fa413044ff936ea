#include "host/linux/SystemHost.h"

#include <glib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "host/common/BoxFileError.h"
#include "host/common/BoxJson.h"
#include "host/common/DownloadRequests.h"
#include "host/common/GaussianBlur.h"
#include "host/common/PowerRequests.h"
#include "host/common/RequestArgs.h"
#include "host/common/RequestTable.h"
#include "host/common/WifiRequests.h"
#include "host/linux/DesktopBaseArtwork.h"
#include "host/linux/LocalWallpapers.h"
#include "host/linux/LogindPower.h"
#include "host/linux/SystemLocale.h"
#include "host/linux/wifi/NetworkManagerWifi.h"

namespace fs = std::filesystem;
using desktop::BoxJson;
using desktop::RequestArgs;

namespace linux {

SystemHost::SystemHost(const std::string& dataDir, SystemSettings settings, TimeSource timeSource, std::string program)
    : dataDir_(dataDir),
      settings_(std::move(settings)),
      clock_(std::nullopt, std::move(timeSource)),
      worker_(std::make_unique<desktop::BoxWorker>(&desktop::GaussianBlur::releaseThreadState)),
      autostart_(std::move(program), {"--host", "system", "--fullscreen"}) {
    if (dataDir_.empty() || !engine::FileUtils::getInstance()->createDirectory(dataDir_)) {
        throw std::runtime_error(dataDir_ + ": cannot create the data directory");
    }
    config_.channel = settings_.channel;
    config_.wallpaperService = settings_.wallpaperService;
    // Made here, on the UI thread, before the worker can post to it.
    engine::Director::getInstance();
    context_ = std::make_unique<desktop::BoxContext>(
        desktop::BoxContext{config_, state_, messenger_, timeline_, clock_, *worker_, dataDir_, [] {}});
    downloads_ = std::make_unique<desktop::DownloadDesk>(*context_);
    // The entries are read on their own worker; the buttons' choice takes
    // its first read (waiting for it as a request for the list would).
    apps_ = std::make_unique<DesktopEntries>(messenger_, AppIcon(dataDir_ + "/cache/icons"));
    buttons_ = ButtonApps::choose(apps_->buttonEntries(), settings_);
    apps_->setMarket(buttons_.market);
    // The system bus (DBUS_SYSTEM_BUS_ADDRESS when set).
    wifi_ = std::make_unique<NetworkManagerWifi>("", [this](std::string m) { messenger_.send(std::move(m)); });
    power_ = std::make_unique<LogindPower>(messenger_);
    writePreferredLists();
    addHandlers();
    drawArtworkIfNeeded();
}

SystemHost::~SystemHost() {
    // The worker's jobs report through the parts below: it goes first.
    worker_.reset();
    wallpapers_.reset();
}

void SystemHost::writePreferredLists() {
    if (buttons_.liveTv.empty() && buttons_.video.empty()) return;
    preferredListsDir_ = dataDir_ + "/system-host";
    std::error_code ec;
    fs::create_directories(preferredListsDir_, ec);
    for (auto [name, id] : {std::pair{"tvList.txt", &buttons_.liveTv}, std::pair{"moveList.txt", &buttons_.video}}) {
        const std::string path = preferredListsDir_ + "/" + name;
        if (id->empty()) {
            fs::remove(path, ec);  // the launcher's own list applies
            continue;
        }
        std::ofstream out(path, std::ios::trunc);
        out << *id;
        if (!out) LUMO_LOGW("system host: cannot write %s", path.c_str());
    }
}

void SystemHost::update() {
    // The entry folders' monitors, child watches and D-Bus answers report here.
    while (g_main_context_iteration(nullptr, FALSE)) {}
    apps_->pump();
    if (clock_.crossedMinute()) {
        messenger_.send(
            BoxJson::message("time", "gtm", [this](BoxJson::Writer& w) { BoxJson::string(w, "time", timeText()); }));
    }
    timeline_.runDue(clock_.elapsedSeconds());
    wifi_->pump();
}

void SystemHost::waitForIdle() {
    worker_->waitForIdle();
    power_->waitForAnswers();
    wifi_->waitForFirstState(2.0);
}

std::string SystemHost::timeText() const {
    char text[32];
    std::snprintf(text, sizeof text, "%013lld", static_cast<long long>(clock_.nowMs()));
    return text;
}

// ---- requests ----

std::string SystemHost::request(const std::string& json) { return requests_.answer(json); }

void SystemHost::addHandlers() {
    const std::string none;
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };

    requests_.on("time", "getTime", [this](const RequestArgs&) { return timeText(); });
    requests_.on("common", "getLocale", [](const RequestArgs&) { return SystemLocale::languageTag(); });
    requests_.on("common", "getBoxInfo", [this](const RequestArgs&) {
        const std::string model = settings_.model.empty() ? SystemLocale::machineModel() : settings_.model;
        return BoxJson::boxInfoReply({model, SystemLocale::systemName(), settings_.supportForum, settings_.supportGroup,
                                      settings_.supportPhone});
    });
    requests_.on("time", "getUtcOffset", [this](const RequestArgs&) {
        const int64_t ms = clock_.nowMs();
        return std::to_string(SystemLocale::utcOffsetAt(ms / 1000 - (ms % 1000 < 0 ? 1 : 0)));
    });
    requests_.on("common", "getFilesDir", [this](const RequestArgs&) { return dataDir_; });
    requests_.on("common", "getCacheDir", [this](const RequestArgs&) {
        std::string dir = dataDir_ + "/cache";
        engine::FileUtils::getInstance()->createDirectory(dir);
        return dir;
    });
    requests_.on("common", "getChannel", [this](const RequestArgs&) { return settings_.channel; });
    requests_.on("common", "getHotWallpaperUrl", [this](const RequestArgs&) { return hotWallpaperUrl(); });
    requests_.on("common", "getBootStart", [this, flag](const RequestArgs&) { return flag(autostart_.isOn()); });
    requests_.on("common", "setBootStart", [this, none](const RequestArgs& a) {
        autostart_.set(a.boolean("bootStart"));
        return none;
    });
    requests_.on("analysis", "sendEvent", [none](const RequestArgs& a) {
        LUMO_LOGI("system host: event id=%s action=%s label=%s", a.string("id").c_str(), a.string("action").c_str(),
                  a.string("label").c_str());
        return none;
    });

    requests_.on("app", "getAppList", [this](const RequestArgs&) { return apps_->appListReply(); });
    requests_.on("app", "isPackageInstalled",
                 [this, flag](const RequestArgs& a) { return flag(apps_->isInstalled(a.string("pkgName"))); });
    requests_.on("app", "openApp", [this, none](const RequestArgs& a) {
        apps_->open(a.string("pkgName"));
        return none;
    });
    requests_.on("common", "deleteApp", [this, none](const RequestArgs& a) {
        apps_->remove(a.string("pkgName"));
        return none;
    });
    // Packages come from the system's own package manager, never from here.
    for (const char* module : {"common", "update"}) {
        requests_.on(module, "installApk", [none](const RequestArgs&) {
            LUMO_LOGW("system host: installApk: this box installs no packages");
            return none;
        });
    }

    // No package or update source: the launcher offers no default app to
    // download, and the download desk of an empty box reports any download
    // as failed.
    desktop::addDownloadRequests(requests_, *downloads_, {false, [this](const std::string& tag) { checkUpdate(tag); }});
    addWifiHandlers();
    desktop::addPowerRequests(requests_, *power_);
    desktop::addScreenSaverRequest(requests_, settings_.screenSaverMinutes);
}

void SystemHost::addWifiHandlers() {
    desktop::addWifiRequests(requests_, *wifi_);
    requests_.on("wifi", "getWifiAvailability", [this](const RequestArgs&) { return wifi_->availability(); });
}

std::string SystemHost::hotWallpaperUrl() {
    if (!settings_.wallpaperService.empty()) return settings_.wallpaperService;
    if (!wallpapers_) {
        // Looked for when the store first opens, not at every start; until
        // a folder with pictures turns up, again at each opening.
        const std::string folder = localWallpapers();
        if (folder.empty()) {
            LUMO_LOGW("system host: no pictures to serve as wallpapers");
            return "";
        }
        try {
            wallpapers_ = std::make_unique<desktop::WallpaperService>(folder, dataDir_ + "/cache/wallpapers");
        } catch (const desktop::BoxFileError& e) {
            LUMO_LOGW("system host: wallpapers: %s", e.what());
            return "";
        }
    }
    return wallpapers_->listUrl();
}

namespace {
std::string artworkFolder(const std::string& dataDir) { return dataDir + "/cache/desktop-base"; }
}  // namespace

void SystemHost::drawArtworkIfNeeded() {
    if (!settings_.wallpaperService.empty() || !settings_.wallpapers.empty()) return;
    // A few seconds of drawing in all, off the UI thread, done by the time
    // the store is opened; one job a picture, so that closing the host
    // waits for one at most. The box's own pictures, when it has some, win.
    const auto candidates = LocalWallpapers::candidates(settings_);
    for (const auto& artwork : DesktopBaseArtwork::find(DesktopBaseArtwork::kRoot)) {
        worker_->post([candidates, artwork, folder = artworkFolder(dataDir_)] {
            if (LocalWallpapers::folder(candidates).empty()) DesktopBaseArtwork::draw(artwork, folder);
        });
    }
}

std::string SystemHost::localWallpapers() {
    std::string folder = LocalWallpapers::folder(LocalWallpapers::candidates(settings_));
    if (folder.empty() && settings_.wallpapers.empty()) {
        waitForIdle();  // the artwork may still be drawing
        folder = LocalWallpapers::folder({artworkFolder(dataDir_)});
    }
    return folder;
}

void SystemHost::checkUpdate(const std::string& tag) {
    // As the simulated box with no offer answers: up to date.
    context_->later(kCheckSeconds, [this, tag] { messenger_.send(desktop::updateCheckMessage(tag, nullptr)); });
}

}  // namespace linux
