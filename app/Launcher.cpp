#include "Launcher.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "Data/HostChannel.h"
#include "Data/PlatformInterface.h"
#include "Data/RequestLog.h"
#include "InstallPaths.h"
#include "LaunchError.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/StoredSettings.h"
#include "engine/render/RenderServices.h"
#include "home/LumoApplication.h"
#include "host/desktop/BoxFileError.h"
#include "host/desktop/BoxFileReader.h"

namespace lumo {

Launcher::Launcher(LauncherOptions options) : options_(std::move(options)) {}

Launcher::~Launcher() {
    // Screens may still ask the host while they go, so the scene ends first;
    // the box's worker must not post to a Director that is gone.
    if (box_) box_->waitForIdle();
    engine::Director::destroyInstance();
    PlatformInterface::destroyInstance();
    application_.reset();
    setHostChannel(nullptr);
    box_.reset();
    engine::Director::destroyInstance();   // results the worker posted last
    RequestLog::close();
    engine::StoredSettings::getInstance()->close();
}

void Launcher::checkWritableFolder(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw LaunchError(dir + ": cannot create the folder (" + ec.message() + ")");
    // The write, the sync and the close must all succeed: on a full disk
    // only the last of them may fail.
    const std::string probe = dir + "/.lumo-write-check";
    FILE* out = std::fopen(probe.c_str(), "w");
    bool ok = out && std::fputs("ok", out) >= 0 && std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
    int error = errno;
    if (out && std::fclose(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    std::filesystem::remove(probe, ec);
    if (!ok) throw LaunchError(dir + ": cannot write in the folder (" + std::strerror(error) + ")");
}

void Launcher::prepare() {
    checkWritableFolder(options_.dataDir);
    engine::FileUtils::getInstance()->setSearchPaths({InstallPaths::resourcesDir()});
    openStores();
    try {
        boxConfig_ = desktop::BoxFileReader::readFile(options_.boxFile);
    } catch (const desktop::BoxFileError& e) {
        throw LaunchError(e.what());
    }
    useWallpapersOption();
}

void Launcher::useWallpapersOption() {
    if (options_.wallpapersDir.empty()) return;
    const std::string& dir = options_.wallpapersDir;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) throw LaunchError(dir + ": --wallpapers: no such folder");
    if (!boxConfig_.wallpaperService.empty()) {
        std::fprintf(stderr, "lumo-launcher: --wallpapers %s is not served: the box file names the service %s\n",
                     dir.c_str(), boxConfig_.wallpaperService.c_str());
    }
    boxConfig_.wallpapersDir = std::filesystem::absolute(dir, ec).lexically_normal().string();
}

void Launcher::openStores() {
    const std::string settings = options_.dataDir + "/settings.db";
    // A store that cannot be opened (its warning says why) leaves the file
    // as it is; the run goes on with the settings in memory.
    engine::StoredSettings::getInstance()->open(settings);
    if (!options_.requestsLog.empty() && !RequestLog::open(options_.requestsLog)) {
        throw LaunchError(options_.requestsLog + ": cannot open the requests log for writing");
    }
}

void Launcher::startBox(desktop::DesktopBox::TimeSource timeSource) {
    try {
        box_ = std::make_unique<desktop::DesktopBox>(boxConfig_, options_.dataDir, std::move(timeSource));
    } catch (const desktop::BoxFileError& e) {
        throw LaunchError(e.what());
    }
    box_->setMessageSink([](const std::string& message) { lumoHostMessage(message); });
    setHostChannel(box_.get());
}

void Launcher::startAlongside(const std::function<void()>& meanwhile, const std::string& viewTitle) {
    std::exception_ptr failure;
    std::thread steps([&] {
        try {
            // The first screen's images and texts need the real decoder and
            // text renderer; the window would install them only at its end.
            engine::RenderServices::install();
            prepare();
            startBox({});
            launch(viewTitle);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    try {
        meanwhile();
    } catch (...) {
        steps.join();
        throw;
    }
    steps.join();
    if (failure) std::rethrow_exception(failure);
}

void Launcher::launch(const std::string& viewTitle) {
    application_ = std::make_unique<LumoApplication>();
    if (!viewTitle.empty()) application_->attachView(viewTitle);
    if (!application_->onLaunched()) throw LaunchError("the launcher did not start");
}

}  // namespace lumo
