#pragma once
// DownloadDesk: the box's long work, run on its worker thread: package
// downloads for the main buttons, the self-update download, wallpaper image
// downloads and image blurs. Each reports to the launcher with a host
// message when it ends; the self-update download also reports progress.
//
// Package and update addresses are only those the box file lists (an
// unknown address fails at once); their bytes come from the entry's `source`
// when it has one (file:// is allowed there), else from the address itself.
// Image addresses come from the wallpaper service and may only be http or
// https; an image must arrive whole within its limits and decode as a JPEG
// or PNG, or it is not stored at all. A digest, when the launcher gives one,
// is checked before the download counts as done.

#include <cstdint>
#include <map>
#include <string>

#include "host/common/BoxContext.h"

namespace desktop {

class DownloadDesk {
public:
    // Status numbers of the messages.
    static constexpr int kApkDone = 1, kApkFailed = -1;
    static constexpr int kUpdateProgress = 1, kUpdateDone = 2, kUpdateFailed = 3;
    static constexpr int kImageStored = 1, kImageFailed = 0;
    // The launcher's service name for a full-size wallpaper (its previews):
    // fetched ahead of the thumbnails waiting.
    static constexpr const char* kFullSizeImageService = "zar.iveruz.lumo.service.wallpaper.hot.big.image";

    // What one wallpaper image download may take: a full-HD JPEG is well
    // under 1 MB.
    struct ImageLimits {
        int64_t maxBytes = 16LL * 1024 * 1024;
        long timeoutMs = 30000;
    };

    explicit DownloadDesk(BoxContext& box);

    void setImageLimits(const ImageLimits& limits) { imageLimits_ = limits; }
    // True for a plain file name that stays inside the folder it is saved in.
    static bool isPlainFileName(const std::string& name);

    void downloadApk(const std::string& url, const std::string& md5);
    void downloadUpdate(const std::string& url, const std::string& md5);
    void downloadImage(const std::string& url, int tag, const std::string& service, const std::string& fileName,
                       const std::string& savePath);
    void blurImage(const std::string& src, const std::string& dst);

    // The app a downloaded package installs; null when `path` is none of ours.
    const BoxApp* packageAt(const std::string& path) const;
    // True when `path` is the downloaded self-update package.
    bool isUpdatePackage(const std::string& path) const;

    std::string downloadsDir() const;

private:
    struct Fetched {
        bool ok = false;
        std::string path;
        std::string error;
    };
    static Fetched fetch(const std::string& source, const std::string& path, const std::string& md5, bool allowFile,
                         const std::function<void(int)>& progress);
    void sendApkResult(const std::string& url, bool ok, const std::string& path);
    void sendUpdate(int status, int progress, const std::string& path);

    BoxContext& box_;
    std::map<std::string, BoxApp> packages_;  // downloaded file -> the app it installs
    std::string updatePackage_;               // the downloaded self-update file
    ImageLimits imageLimits_;
};

}  // namespace desktop
