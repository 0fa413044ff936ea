#pragma once
// SystemHost: the host of a real Linux box, behind the same HostChannel as
// the simulated box (lumo-launcher --host system). It answers the launcher's
// requests from the system itself:
//
//   apps        the desktop entries (DesktopEntries), read and their icons
//               drawn on a worker: listing, launching (AppActivation),
//               removing (a user's entry file, Flatpak's or PackageKit's
//               removal, or a word that it is the system's: AppRemoval),
//               and the changes to the installed entries as they happen
//   boot start  an XDG autostart entry (AutostartEntry)
//   time        the system clock, with the "time"/"gtm" message at every
//               minute boundary
//   files       the data directory it is given (the launcher's default is
//               in the XDG data directory)
//   blur, wallpaper images
//               as the simulated box does them, on a worker thread
//   wallpapers  the settings' outside service, else the box's own pictures
//               (LocalWallpapers) served as the simulated box serves its
//               folder (WallpaperService), started when the store first
//               asks; with no pictures but desktop-base's artwork, that is
//               drawn on the worker thread from the start
//   main buttons
//               the installed apps the settings name, else the best fitting
//               ones (ButtonApps): the live-TV and video entries in the
//               preferred lists, the market entry listed as the market
//   downloads, updates
//               nothing to offer: "download"/"hasPackageSource" answers
//               "false" (the launcher downloads no default app), a package
//               download fails at once, an update check finds no newer
//               version, an update download fails
//   Wi-Fi       through NetworkManager when that part is built in (its calls
//               on a worker, requests answered from its last state); a
//               wired link shows as Ethernet; "wifi"/"getWifiAvailability"
//               says when there is no Wi-Fi device or no NetworkManager
//   power       power off, restart, sleep through logind (LogindPower)
//
// Nothing here waits on the system on the UI thread, except the start,
// which waits (at most DesktopEntries::kFirstListWaitMs) for the first read
// of the entries, for the main buttons' choice.
//
// update() must run on the UI thread every frame (or a few times a second):
// it iterates the thread's default GLib main context, which is where the
// entry folders' monitors, child processes and D-Bus answers report, takes
// the entry worker's lists, then sends the minute message and runs what is
// due.
//
//   auto host = std::make_unique<linux::SystemHost>(dataDir, SystemSettings::read(path), timeSource);
//   host->setMessageSink([](const std::string& m) { lumoHostMessage(m); });
//   setHostChannel(host.get());

#include <functional>
#include <memory>
#include <string>

#include "Classes/Data/HostChannel.h"
#include "host/common/BoxContext.h"
#include "host/common/DownloadDesk.h"
#include "host/common/RequestTable.h"
#include "host/common/WallpaperService.h"
#include "host/linux/AutostartEntry.h"
#include "host/linux/ButtonApps.h"
#include "host/linux/DesktopEntries.h"
#include "host/linux/SystemSettings.h"

namespace desktop {
class RequestArgs;
}

namespace linux {

class LogindPower;
class NetworkManagerWifi;

class SystemHost : public HostChannel {
public:
    using TimeSource = desktop::BoxClock::TimeSource;
    using MessageSink = desktop::HostMessenger::Sink;
    static constexpr double kCheckSeconds = 0.5;

    // `program`: the launcher's executable, which the autostart entry starts
    // (with --host system --fullscreen). Throws std::runtime_error when the
    // data directory cannot be made.
    SystemHost(const std::string& dataDir, SystemSettings settings, TimeSource timeSource = {},
               std::string program = "lumo-launcher");
    ~SystemHost() override;
    SystemHost(const SystemHost&) = delete;
    SystemHost& operator=(const SystemHost&) = delete;

    void setMessageSink(MessageSink sink) { messenger_.setSink(std::move(sink)); }
    std::string request(const std::string& json) override;
    void update();
    void waitForIdle();

    // A folder with "tvList.txt" and "moveList.txt" naming the live-TV and
    // video entries (the settings' or the chosen ones; only those there
    // are), to put in front of the launcher's resources; "" when there is
    // neither.
    const std::string& preferredListsDir() const { return preferredListsDir_; }
    DesktopEntries& apps() { return *apps_; }
    const AutostartEntry& autostart() const { return autostart_; }
    // The entries the three app buttons take ("" for none).
    const ButtonApps::Choice& buttonApps() const { return buttons_; }
    int64_t nowMs() const { return clock_.nowMs(); }

private:
    void addHandlers();
    void addWifiHandlers();
    void writePreferredLists();
    void checkUpdate(const std::string& tag);
    std::string hotWallpaperUrl();
    void drawArtworkIfNeeded();
    std::string localWallpapers();
    std::string timeText() const;

    std::string dataDir_;
    SystemSettings settings_;
    desktop::BoxConfig config_;  // empty: no packages, no update offer
    desktop::BoxState state_;
    desktop::HostMessenger messenger_;
    desktop::BoxTimeline timeline_;
    desktop::BoxClock clock_;
    std::unique_ptr<desktop::BoxWorker> worker_;
    std::unique_ptr<desktop::BoxContext> context_;
    std::unique_ptr<desktop::DownloadDesk> downloads_;
    std::unique_ptr<DesktopEntries> apps_;
    std::unique_ptr<NetworkManagerWifi> wifi_;  // no bus or no NetworkManager: Wi-Fi shows as off
    std::unique_ptr<desktop::WallpaperService> wallpapers_;
    std::unique_ptr<LogindPower> power_;
    AutostartEntry autostart_;
    ButtonApps::Choice buttons_;
    std::string preferredListsDir_;
    desktop::RequestTable requests_{"system host"};
};

}  // namespace linux
