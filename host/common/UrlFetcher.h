#pragma once
// UrlFetcher: one download with libcurl into a file, on the calling thread
// (the box's worker). The bytes go to a temporary file beside the target,
// which is renamed into place only when the whole body arrived, so a failed
// download never leaves a partial file under the name.
//
// Only the schemes allowed by the caller are followed (redirects included);
// a body over the size limit, an HTTP status of 400 or more, a connection
// that stalls past the timeout or outlasts the total one, a body that the
// caller's check refuses: all fail with a reason in `error`.

#include <cstdint>
#include <functional>
#include <string>

namespace desktop {

struct FetchOptions {
    bool allowFile = false;  // file:// besides http:// and https://
    int64_t maxBytes = 512LL * 1024 * 1024;
    long connectTimeoutSeconds = 10;
    long stallTimeoutSeconds = 30;  // aborts below 1 byte/s for this long
    long totalTimeoutMs = 0;        // the whole transfer; 0 = no limit
    // Called with 0..100 as the body arrives, when the size is known.
    std::function<void(int percent)> progress;
    // Checks the whole body, in its temporary file, before it is renamed into
    // place; false (with a reason in `error`) fails the download.
    std::function<bool(const std::string& partialPath, std::string& error)> accept;
};

struct FetchResult {
    bool ok = false;
    std::string error;
    int64_t bytes = 0;
};

class UrlFetcher {
public:
    static FetchResult fetchToFile(const std::string& url, const std::string& path, const FetchOptions& options = {});
    static bool isAllowedScheme(const std::string& url, bool allowFile);
};

}  // namespace desktop
