/*
 * Answers the launcher's requests for packages, updates, wallpaper pictures and blurred copies,
 * with the slow part of each on the box's worker. Package and update results go back to the UI
 * thread, where the desk records the file and the timeline sends the answer when its box time
 * comes; picture and blur results are sent straight from the worker. Refused and failed requests
 * are answered too. Jobs and timeline tasks hold a plain pointer to this desk, so it has to
 * outlive them.
 */
#include "host/common/DownloadDesk.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryTrim.h"
#include "engine/core/TextureCache.h"
#include "host/common/BoxJson.h"
#include "host/common/GaussianBlur.h"
#include "host/common/PasswordDigest.h"
#include "host/common/PictureFile.h"
#include "host/common/UrlFetcher.h"

namespace desktop {
namespace {

// A file name made of the text's safe characters only.
std::string safeName(const std::string& text, const std::string& fallback) {
    std::string out;
    // The unsigned type matters, as isalnum is undefined for negative values. "a/b c" becomes
    // "a_b_c".
    for (unsigned char c : text) out += (std::isalnum(c) || c == '.' || c == '-' || c == '_') ? char(c) : '_';
    // A leading dot would give a hidden file or a name such as "..", so the fallback is used
    // instead.
    if (out.empty() || out[0] == '.') return fallback;
    return out;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

DownloadDesk::DownloadDesk(BoxContext& box) : box_(box) {
    // What downloads of a box that was killed mid-way left behind.
    engine::FileUtils::getInstance()->removeStaleTemporariesIn(downloadsDir());
}

std::string DownloadDesk::downloadsDir() const { return box_.dataDir + "/downloads"; }

// Blocks until the transfer ends, so it is called from worker jobs. The outcome comes back in the
// result: ok with the path, or an error text.
DownloadDesk::Fetched DownloadDesk::fetch(const std::string& source, const std::string& path, const std::string& md5,
                                          bool allowFile, const std::function<void(int)>& progress) {
    Fetched f;
    f.path = path;
    FetchOptions options;
    options.allowFile = allowFile;
    options.progress = progress;
    FetchResult r = UrlFetcher::fetchToFile(source, path, options);
    if (!r.ok) {
        f.error = r.error;
        return f;
    }
    // An empty md5 skips the check. The caller's digest is lowered first so that upper-case hex
    // matches too.
    if (!md5.empty() && PasswordDigest::md5HexOfFile(path) != lower(md5)) {
        // The file is already in place under its final name, so a mismatch has to remove it.
        std::remove(path.c_str());
        f.error = "the digest does not match";
        return f;
    }
    f.ok = true;
    return f;
}

// ---- packages for the main buttons ----

void DownloadDesk::downloadApk(const std::string& url, const std::string& md5) {
    const auto& list = box_.config.downloads;
    // Only addresses listed in the box file are served; others are answered as failed at once,
    // without a job.
    auto it = std::find_if(list.begin(), list.end(), [&](const BoxDownload& d) { return d.url == url; });
    if (it == list.end()) {
        LUMO_LOGW("box: download: no package at %s", url.c_str());
        sendApkResult(url, false, "");
        return;
    }
    // A copy, because the job and the timeline task use it after this call has returned.
    const BoxDownload entry = *it;
    // Counted from the request, not from the end of the transfer: with 5 seconds set and 2 spent
    // fetching, the answer waits 3 more. If fetching takes longer than 5, the time has passed and
    // the answer goes out at the next runDue.
    const double due = box_.clock.elapsedSeconds() + entry.seconds;
    const std::string path = downloadsDir() + "/" + safeName(entry.app.pkgName, "package") + ".apk";
    engine::FileUtils::getInstance()->createDirectory(downloadsDir());
    box_.worker.post([this, entry, due, path, md5] {
        Fetched f;
        if (entry.fail) {
            f.error = "this download is set to fail";
        } else {
            // A source given in the box file replaces the address and may be a local file; an
            // address used directly may not.
            f = fetch(entry.source.empty() ? entry.url : entry.source, path, md5, !entry.source.empty(), nullptr);
        }
        box_.messenger.runOnUiThread([this, entry, due, f] {
            // Recorded before the answer is scheduled, so packageAt knows the path by the time the
            // launcher receives it. packages_ is filled here on the UI thread, not in the worker.
            if (f.ok) packages_[f.path] = entry.app;
            if (!f.ok) LUMO_LOGW("box: download of %s failed: %s", entry.url.c_str(), f.error.c_str());
            box_.timeline.at(due, [this, entry, f] { sendApkResult(entry.url, f.ok, f.path); });
        });
    });
}

void DownloadDesk::sendApkResult(const std::string& url, bool ok, const std::string& path) {
    box_.messenger.send(BoxJson::message("download", "downloadCallback", [&](BoxJson::Writer& w) {
        BoxJson::string(w, "url", url);
        BoxJson::number(w, "status", ok ? kApkDone : kApkFailed);
        BoxJson::string(w, "filePath", ok ? path : "");
    }));
}

// Null for a path that no successful package download of this run produced.
const BoxApp* DownloadDesk::packageAt(const std::string& path) const {
    auto it = packages_.find(path);
    return it == packages_.end() ? nullptr : &it->second;
}

// ---- self-update ----

void DownloadDesk::downloadUpdate(const std::string& url, const std::string& md5) {
    const auto& offer = box_.config.update;
    // The address has to equal the offered one exactly; with no offer, or an empty address, the
    // request fails here.
    if (!offer || url.empty() || offer->updateUrl != url) {
        LUMO_LOGW("box: update download: %s is not the offered package", url.c_str());
        sendUpdate(kUpdateFailed, 0, "");
        return;
    }
    const BoxUpdateOffer entry = *offer;
    const double start = box_.clock.elapsedSeconds();
    const std::string path = downloadsDir() + "/update-" + std::to_string(entry.versionCode) + ".apk";
    engine::FileUtils::getInstance()->createDirectory(downloadsDir());
    // Paced downloads report their progress in box time once the bytes are
    // in; unpaced ones report as the bytes arrive.
    const bool paced = entry.seconds > 0;
    box_.worker.post([this, entry, start, path, md5, paced] {
        Fetched f;
        int reported = 0;
        // Holds reported by reference, so it must not be called once the job has ended.
        auto progress = [this, &reported](int percent) {
            // Lets one report through for each new ten percent: after 0, 9 is dropped, 12 is sent,
            // 19 is dropped and 20 is sent. 100 is left to the timeline step below.
            if (percent / 10 <= reported / 10 || percent >= 100) return;
            reported = percent;
            sendUpdate(kUpdateProgress, percent, "");
        };
        if (entry.fail) {
            f.error = "this download is set to fail";
        } else {
            f = fetch(entry.source.empty() ? entry.updateUrl : entry.source, path, md5, !entry.source.empty(),
                      paced ? std::function<void(int)>() : progress);
        }
        box_.messenger.runOnUiThread([this, entry, start, f, paced] {
            if (!f.ok) {
                LUMO_LOGW("box: update download failed: %s", f.error.c_str());
                sendUpdate(kUpdateFailed, 0, "");
                return;
            }
            // Set before the final message is scheduled, so isUpdatePackage accepts the path once
            // the launcher has it.
            updatePackage_ = f.path;
            const double seconds = paced ? entry.seconds : 0.0;
            // A paced download of 5 seconds reports 10 percent at start + 0.5 and 100 at start +
            // 5; steps already past when the bytes arrive run together, in order. An unpaced one
            // starts at step 10 and adds only the 100 percent report.
            for (int step = paced ? 1 : 10; step <= 10; ++step) {
                box_.timeline.at(start + seconds * step / 10.0,
                                 [this, step] { sendUpdate(kUpdateProgress, step * 10, ""); });
            }
            // Added after the steps, so that it follows a 100 percent report due at the same time.
            box_.timeline.at(start + seconds, [this, path = f.path] { sendUpdate(kUpdateDone, 100, path); });
        });
    });
}

void DownloadDesk::sendUpdate(int status, int progress, const std::string& path) {
    box_.messenger.send(BoxJson::message("update", "download", [&](BoxJson::Writer& w) {
        BoxJson::number(w, "status", status);
        BoxJson::number(w, "progress", progress);
        BoxJson::string(w, "filePath", path);
    }));
}

// The first test keeps an empty path from matching while no update has been downloaded.
bool DownloadDesk::isUpdatePackage(const std::string& path) const { return !path.empty() && path == updatePackage_; }

// ---- wallpaper images ----

void DownloadDesk::downloadImage(const std::string& url, int tag, const std::string& service,
                                 const std::string& fileName, const std::string& savePath) {
    // Everything is captured by value, since this runs either here for a refusal or later on the
    // worker. The tag and service go back unchanged, so the launcher can match the answer to its
    // request.
    auto send = [this, tag, service, fileName](bool ok) {
        box_.messenger.send(BoxJson::message("download", "downloadImageCallback", [&](BoxJson::Writer& w) {
            BoxJson::number(w, "status", ok ? kImageStored : kImageFailed);
            BoxJson::string(w, "fileName", fileName);
            BoxJson::number(w, "tag", tag);
            BoxJson::string(w, "service", service);
        }));
    };
    // The name is stored inside the save folder; it may not climb out of it.
    if (savePath.empty() || !isPlainFileName(fileName)) {
        LUMO_LOGW("box: downloadImage: refused the file name \"%s\"", fileName.c_str());
        send(false);
        return;
    }
    engine::FileUtils::getInstance()->createDirectory(savePath);
    engine::FileUtils::getInstance()->removeStaleTemporariesIn(savePath);
    const std::string path = savePath + "/" + fileName;
    FetchOptions options;
    // Read here on the calling thread; the job carries its own copy of the options.
    options.maxBytes = imageLimits_.maxBytes;
    options.totalTimeoutMs = imageLimits_.timeoutMs;
    // The launcher's own limits, from the header, before anything is
    // decoded: a picture it would refuse is refused here unread.
    options.accept = [](const std::string& partial, std::string& error) {
        // The size check comes first, so an oversized picture costs no decoding. The decoded image
        // is then dropped, as decoding serves only to show that the data is a readable picture.
        if (!engine::TextureCache::checkImageSize(partial, &error)) return false;
        engine::Image image;
        return PictureFile::decode(partial, image, error);
    };
    auto fetch = [url, path, options, send] {
        FetchResult r = UrlFetcher::fetchToFile(url, path, options);
        if (!r.ok) LUMO_LOGW("box: image %s: %s", url.c_str(), r.error.c_str());
        send(r.ok);
    };
    // The full-size picture the viewer waits for (behind the loading
    // overlay) goes ahead of the thumbnails still queued.
    if (service == kFullSizeImageService) {
        // Each such job goes to the very front, so of two full-size pictures still waiting the
        // later request runs first.
        box_.worker.postFirst(std::move(fetch));
    } else {
        box_.worker.post(std::move(fetch));
    }
}

// Refuses any "..", even inside a name such as "a..b", which is stricter than needed but simple. A
// zero byte is refused because C file calls would end the name there.
bool DownloadDesk::isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name.find('/') == std::string::npos &&
           name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

// ---- blur ----

void DownloadDesk::blurImage(const std::string& src, const std::string& dst) {
    box_.worker.post([this, src, dst] {
        // What a blur of a box killed mid-write left beside this one.
        if (!dst.empty()) engine::FileUtils::getInstance()->removeStaleTemporaries(dst);
        std::string error;
        // An empty source or target skips the blur and counts as failed; the log line then has no
        // error text.
        bool ok = !src.empty() && !dst.empty() && GaussianBlur::blurFile(src, dst, GaussianBlur::kDefaultSigma, error);
        if (!ok) LUMO_LOGW("box: blur of %s failed: %s", src.c_str(), error.c_str());
        // The blur is the box's work, not the launcher's: the picture's
        // buffers it freed go back to the system, not to this worker's heap.
        engine::MemoryTrim::trimNow();
        // Sent on success and failure alike, with the target path in both cases, so result has to
        // be checked before the path is used.
        box_.messenger.send(BoxJson::message("common", "blurImageFile", [&](BoxJson::Writer& w) {
            BoxJson::boolean(w, "result", ok);
            BoxJson::string(w, "path", dst);
        }));
    });
}

}  // namespace desktop
