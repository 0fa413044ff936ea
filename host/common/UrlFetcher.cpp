/*
 * Downloads one address into a temporary file and gives it its final name only at the very end.
 * fetchToFile refuses a scheme before anything is created, then runs a blocking curl transfer
 * whose two callbacks share one Transfer on its stack. writeBody stores and counts the bytes,
 * onProgress reports percentages, and either can abort. The steps after the transfer depend on
 * their order: flush, look at curl's result, let the caller's accept see the file, commit.
 */
#include "host/common/UrlFetcher.h"

#include <curl/curl.h>

#include <cstdio>
#include <mutex>

#include "engine/core/FileUtils.h"
#include "engine/core/TemporaryFile.h"

namespace desktop {
namespace {

struct Transfer {
    FILE* file = nullptr;
    int64_t bytes = 0;
    int64_t maxBytes = 0;
    bool tooLarge = false;
    int lastPercent = -1;
    const std::function<void(int)>* progress = nullptr;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // The limit is inclusive and also covers bodies sent without a length: with maxBytes 100 and
    // 90 stored, 10 more bytes pass and 11 abort, since returning less than n makes curl fail the
    // transfer.
    if (t->bytes + static_cast<int64_t>(n) > t->maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    if (std::fwrite(data, 1, n, t->file) != n) return 0;
    t->bytes += static_cast<int64_t>(n);
    return n;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // total is 0 while the size is unknown. An announced size over the limit ends the transfer
    // here, as a nonzero return aborts it.
    if (total > t->maxBytes) {
        t->tooLarge = true;
        return 1;
    }
    if (total > 0 && t->progress && *t->progress) {
        int percent = static_cast<int>(now * 100 / total);
        // curl calls this far more often than the percentage moves, so repeats are dropped;
        // starting from -1 lets 0 through.
        if (percent != t->lastPercent) {
            t->lastPercent = percent;
            (*t->progress)(percent);
        }
    }
    return 0;
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

bool UrlFetcher::isAllowedScheme(const std::string& url, bool allowFile) {
    return startsWith(url, "http://") || startsWith(url, "https://") || (allowFile && startsWith(url, "file://"));
}

FetchResult UrlFetcher::fetchToFile(const std::string& url, const std::string& path, const FetchOptions& options) {
    FetchResult result;
    if (!isAllowedScheme(url, options.allowFile)) {
        result.error = "address scheme not allowed";
        return result;
    }
    initCurlOnce();
    // Beside the file a link names (the link itself stays), created
    // exclusively: nothing placed at the temporary's name is written through.
    engine::TemporaryFile out(path);
    Transfer t;
    t.file = out.stream();
    if (!t.file) {
        result.error = out.isOpen() ? "cannot write " + out.path() : out.error();
        return result;
    }
    t.maxBytes = options.maxBytes;
    t.progress = &options.progress;

    CURL* curl = curl_easy_init();
    const char* protocols = options.allowFile ? "http,https,file" : "http,https";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    // Stays without file even when allowFile is set, so a web server cannot redirect the download
    // to a local file.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Without this an HTTP error page would be saved as the body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, options.stallTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // Progress reporting is off by default; without this onProgress would not be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);

    // The whole body is in the file before it is checked and renamed.
    const bool flushed = std::fflush(t.file) == 0;
    if (code != CURLE_OK || !flushed) {
        // The size limit is tested first because a callback's abort arrives as one of curl's
        // general errors, which would hide the reason.
        result.error = t.tooLarge ? "larger than the size limit"
                       : !flushed ? "cannot write " + out.path()
                                  : curl_easy_strerror(code);
        return result;
    }
    if (options.accept && !options.accept(out.path(), result.error)) {
        return result;
    }
    if (!out.commit()) {
        result.error = "cannot move the download to " + path + ": " + out.error();
        return result;
    }
    result.ok = true;
    result.bytes = t.bytes;
    return result;
}

}  // namespace desktop
