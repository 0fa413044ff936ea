#include "app/Launcher.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "Classes/Data/HostChannel.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/Data/RequestLog.h"
#include "Classes/home/LumoApplication.h"
#include "app/InstallPaths.h"
#include "app/LaunchError.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/portable/PortableServices.h"
#include "host/common/BoxFileError.h"
#include "host/common/BoxFileReader.h"
#ifdef LUMO_HAVE_SYSTEM_HOST
#include "host/linux/SystemHost.h"
#endif

namespace lumo {

Launcher::Launcher(LauncherOptions options) : options_(std::move(options)) {}

Launcher::~Launcher() {
    // Screens may still ask the host while they go, so the scene ends first;
    // the box's worker must not post to a Director that is gone.
    if (hostLoop_) hostLoop_->waitForIdle();
    engine::Director::destroyInstance();
    PlatformInterface::destroyInstance();
    application_.reset();
    setHostChannel(nullptr);
    hostLoop_.reset();
    box_.reset();
    system_.reset();
    engine::Director::destroyInstance();  // results the worker posted last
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
    const std::string resources = InstallPaths::resourcesDir();
    LUMO_LOGI("Launcher: resources from %s, box file %s", resources.c_str(), options_.boxFile.c_str());
    engine::FileUtils::getInstance()->setSearchPaths({resources});
    openStores();
    if (options_.systemHost()) return;  // no box file to read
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

void Launcher::startHost(desktop::DesktopBox::TimeSource timeSource) {
    if (options_.systemHost()) {
        startSystemHost(std::move(timeSource));
        return;
    }
    try {
        box_ = std::make_unique<desktop::DesktopBox>(boxConfig_, options_.dataDir, std::move(timeSource));
    } catch (const desktop::BoxFileError& e) {
        throw LaunchError(e.what());
    }
    box_->setMessageSink([](const std::string& message) { lumoHostMessage(message); });
    setHostChannel(box_.get());
    hostLoop_ = std::make_unique<HostLoopOf<desktop::DesktopBox>>(*box_);
}

#ifdef LUMO_HAVE_SYSTEM_HOST
void Launcher::startSystemHost(desktop::DesktopBox::TimeSource timeSource) {
    const std::string exe = InstallPaths::executableDir().empty() ? std::string("lumo-launcher")
                                                                  : InstallPaths::executableDir() + "/lumo-launcher";
    try {
        system_ = std::make_unique<linux::SystemHost>(options_.dataDir,
                                                      linux::SystemSettings::read(linux::SystemSettings::defaultPath()),
                                                      std::move(timeSource), exe);
    } catch (const std::runtime_error& e) {
        throw LaunchError(e.what());
    }
    // The live-TV and video apps the host's settings name come before the
    // launcher's own preferred lists.
    if (!system_->preferredListsDir().empty()) {
        engine::FileUtils::getInstance()->addSearchPath(system_->preferredListsDir(), true);
    }
    system_->setMessageSink([](const std::string& message) { lumoHostMessage(message); });
    setHostChannel(system_.get());
    hostLoop_ = std::make_unique<HostLoopOf<linux::SystemHost>>(*system_);
}
#else
void Launcher::startSystemHost(desktop::DesktopBox::TimeSource) {
    throw LaunchError(
        "--host system: this lumo-launcher was built without the system host (GIO or librsvg was not found)");
}
#endif

void Launcher::startAlongside(const std::function<void()>& meanwhile, const std::string& viewTitle) {
    std::exception_ptr failure;
    std::thread steps([&] {
        try {
            // The first screen's images and texts need the real decoder and
            // text renderer; the window would install them only at its end.
            engine::PortableServices::install();
            prepare();
            startHost({});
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
