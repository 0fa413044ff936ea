/*
 * Connects launcher requests to the download desk and the host's update check, and builds the
 * message that answers that check. The rows that start work reply at once with an empty string,
 * while hasPackageSource replies with text settled when the rows were added.
 */
#include "host/common/DownloadRequests.h"

#include <utility>

#include "host/common/BoxJson.h"
#include "host/common/RequestArgs.h"

namespace desktop {

void addDownloadRequests(RequestTable& table, DownloadDesk& desk, DownloadHost host) {
    // The rows run long after this call has returned, so they capture this pointer and copies of
    // the strings, not references to the parameters or locals.
    DownloadDesk* d = &desk;
    const std::string none;
    const std::string source = host.hasPackageSource ? "true" : "false";
    table.on("download", "hasPackageSource", [source](const RequestArgs&) { return source; });
    table.on("download", "download", [d, none](const RequestArgs& a) {
        d->downloadApk(a.string("url"), a.string("md5"));
        return none;
    });
    table.on("download", "downloadImage", [d, none](const RequestArgs& a) {
        d->downloadImage(a.string("url"), a.integer("tag"), a.string("service"), a.string("fileName"),
                         a.string("savePath"));
        return none;
    });
    table.on("common", "blurImageFile", [d, none](const RequestArgs& a) {
        d->blurImage(a.string("srcPath"), a.string("dstPath"));
        return none;
    });
    // The callback is moved out of `host` into the row that owns it from then on, so
    // `host.checkUpdate` must not be used after this line.
    table.on("update", "checkUpdate", [check = std::move(host.checkUpdate), none](const RequestArgs& a) {
        // A host may leave the callback unset; calling an empty std::function would throw, so the
        // request then does nothing but reply.
        if (check) check(a.string("tag"));
        return none;
    });
    table.on("update", "download", [d, none](const RequestArgs& a) {
        d->downloadUpdate(a.string("updateUrl"), a.string("md5"));
        return none;
    });
}

std::string updateCheckMessage(const std::string& tag, const BoxUpdateOffer* newer) {
    return BoxJson::message("update", "checkUpdate", [&](BoxJson::Writer& w) {
        BoxJson::string(w, "tag", tag);
        // Without an offer the message ends after the tag and the status, so a reader must look at
        // the status before expecting the other members.
        if (!newer) {
            BoxJson::number(w, "status", 1);  // up to date
            return;
        }
        BoxJson::number(w, "status", newer->status);
        BoxJson::number(w, "fileSize", newer->fileSize);
        BoxJson::string(w, "updateTime", newer->updateTime);
        BoxJson::string(w, "md5", newer->md5);
        BoxJson::string(w, "reportUrl", newer->reportUrl);
        BoxJson::string(w, "updateUrl", newer->updateUrl);
        BoxJson::string(w, "updateInfo", newer->updateInfo);
        BoxJson::number(w, "versionCode", newer->versionCode);
        BoxJson::string(w, "versionName", newer->versionName);
    });
}

}  // namespace desktop
