#pragma once
// DesktopBox: the simulated set-top box, a real host for running the
// launcher on a Linux machine. It answers the launcher's requests
// (HostChannel::request, synchronous, on the UI thread) from a box file and
// the state it keeps in the data directory, and reports later results as
// host messages, each queued onto the UI thread and handed to the message
// sink there (the app's sink is lumoHostMessage).
//
//   auto box = DesktopBox::open("demo/box.json", dataDir, timeSource);
//   box->setMessageSink([](const std::string& m) { lumoHostMessage(m); });
//   setHostChannel(box.get());
//   ... every frame, on the UI thread: box->update();
//
// The time source gives elapsed seconds: the Director's total time in a
// headless run (simulated time), a steady clock in a window. update() sends
// the clock's "time"/"gtm" message at every minute boundary and runs what the
// box does later in its own time (Wi-Fi join steps, paced downloads, scans).
// Downloads and blurs run on the box's worker thread; waitForIdle() blocks
// until it has finished what was asked so far.
//
// getHotWallpaperUrl answers the box file's "wallpaperService" when it names
// one; otherwise, when the box has a wallpapers folder, the box serves it
// itself (WallpaperService) and answers that address.
//
// Unknown modules and methods answer "" and are logged once each.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Classes/Data/HostChannel.h"
#include "host/common/BoxContext.h"
#include "host/common/DownloadDesk.h"
#include "host/common/RequestTable.h"
#include "host/common/TimeZoneRules.h"
#include "host/common/WallpaperService.h"
#include "host/desktop/AppCatalog.h"
#include "host/desktop/BoxPower.h"
#include "host/desktop/WifiRadio.h"

namespace desktop {

class RequestArgs;

class DesktopBox : public HostChannel {
public:
    using TimeSource = BoxClock::TimeSource;
    using MessageSink = HostMessenger::Sink;

    // How long, in box time, the box takes to answer an update check and to
    // install a package.
    static constexpr double kCheckSeconds = 0.5;
    static constexpr double kInstallSeconds = 1.0;

    // Reads the box file and the state in `dataDir` (created when missing).
    // Throws BoxFileError naming the file for anything it cannot use.
    static std::unique_ptr<DesktopBox> open(const std::string& boxFile, const std::string& dataDir,
                                            TimeSource timeSource = {});
    DesktopBox(BoxConfig config, const std::string& dataDir, TimeSource timeSource = {});
    ~DesktopBox() override;
    DesktopBox(const DesktopBox&) = delete;
    DesktopBox& operator=(const DesktopBox&) = delete;

    void setMessageSink(MessageSink sink) { messenger_.setSink(std::move(sink)); }
    std::string request(const std::string& json) override;
    // UI thread, every frame.
    void update();
    void waitForIdle();

    const std::string& dataDir() const { return dataDir_; }
    std::string stateFilePath() const { return dataDir_ + "/box-state.json"; }
    const BoxConfig& config() const { return config_; }
    const BoxState& state() const { return state_; }
    AppCatalog& apps() { return *apps_; }
    WifiRadio& wifi() { return *wifi_; }
    DownloadDesk& downloads() { return *downloads_; }
    // The box's own wallpaper service; null when it serves none.
    WallpaperService* wallpaperService() const { return wallpapers_.get(); }
    int64_t nowMs() const { return clock_.nowMs(); }

private:
    void addHandlers();
    void persist();
    void checkUpdate(const std::string& tag);
    void install(const std::string& path);
    std::string timeText() const;
    std::string cacheDir() const;
    std::string hotWallpaperUrl() const;
    std::string utcOffsetText() const;
    std::string boxInfoReply() const;

    BoxConfig config_;
    std::string dataDir_;
    BoxState state_;
    HostMessenger messenger_;
    BoxTimeline timeline_;
    BoxClock clock_;
    std::unique_ptr<BoxWorker> worker_;
    std::unique_ptr<BoxContext> context_;
    std::unique_ptr<AppCatalog> apps_;
    std::unique_ptr<WifiRadio> wifi_;
    std::unique_ptr<DownloadDesk> downloads_;
    std::unique_ptr<WallpaperService> wallpapers_;
    BoxPower power_{config_.power};
    RequestTable requests_{"box"};
    std::optional<TimeZoneRules> zone_;  // the box file's timeZone
};

}  // namespace desktop
