#include "Launcher.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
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
    const std::string probe = dir + "/.lumo-write-check";
    {
        std::ofstream out(probe, std::ios::trunc);
        if (!out || !(out << "ok")) {
            throw LaunchError(dir + ": cannot write in the folder (" + std::strerror(errno) + ")");
        }
    }
    std::filesystem::remove(probe, ec);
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
}

void Launcher::openStores() {
    const std::string settings = options_.dataDir + "/settings.db";
    if (!engine::StoredSettings::getInstance()->open(settings)) {
        throw LaunchError(settings + ": cannot open the stored settings");
    }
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
