#pragma once
// Launcher: starts and stops everything a run of lumo-launcher needs around
// the launcher itself, in this order:
//
//   prepare()      the data directory (made, and checked writable), the
//                  package resources as the first search path, stored
//                  settings in DATA-DIR/settings.db, the requests log, and
//                  the box file read and checked (--wallpapers becoming
//                  its wallpapers folder)
//   startHost(t)   the host on time source t (the simulated box, or with
//                  --host system the system host), as the host channel,
//                  its messages delivered through lumoHostMessage
//   launch()       the launcher's start hook (it appends the data directory
//                  and its "/wallpaper" folder to the search path and runs
//                  the home scene)
//
// Each step throws LaunchError naming the file it could not use. The
// destructor takes it all down again, the scene before the box it talks to.
//
// startAlongside() runs the three steps for a run in real time on a second
// thread while the caller opens its window: making the window loads the GL
// driver, the longest part of start-up, and needs none of them.

#include <functional>
#include <memory>
#include <string>

#include "app/HostLoop.h"
#include "app/LauncherOptions.h"
#include "host/common/BoxConfig.h"
#include "host/desktop/DesktopBox.h"

class LumoApplication;
namespace linux {
class SystemHost;
}

namespace lumo {

class Launcher {
public:
    explicit Launcher(LauncherOptions options);
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    void prepare();
    void startHost(desktop::DesktopBox::TimeSource timeSource);
    // `viewTitle`: the window the platform opened for the launcher; none
    // when empty (headless).
    void launch(const std::string& viewTitle = "");
    // prepare(), startHost() on the system clock and launch(viewTitle), in
    // that order, on a second thread while `meanwhile` runs on this one;
    // when both are done, throws what the steps threw. Nothing else may use
    // the engine meanwhile.
    void startAlongside(const std::function<void()>& meanwhile, const std::string& viewTitle);

    // The simulated box; nullptr with --host system.
    desktop::DesktopBox* box() const { return box_.get(); }
    HostLoop* hostLoop() const { return hostLoop_.get(); }
    const LauncherOptions& options() const { return options_; }

    // Makes `dir` when missing and checks that a file can be written in it.
    static void checkWritableFolder(const std::string& dir);

private:
    void openStores();
    void useWallpapersOption();
    void startSystemHost(desktop::DesktopBox::TimeSource timeSource);

    LauncherOptions options_;
    desktop::BoxConfig boxConfig_;
    std::unique_ptr<desktop::DesktopBox> box_;
    std::unique_ptr<linux::SystemHost> system_;
    std::unique_ptr<HostLoop> hostLoop_;
    std::unique_ptr<LumoApplication> application_;
};

}  // namespace lumo
