#pragma once
// WallpaperService: the box's own hot-wallpaper web service. It serves the
// pictures of a folder (WallpaperFolder) over HTTP on 127.0.0.1, from the
// box process, on a free port chosen when it starts (the port it had last
// time with the same cache folder, when that one is free, so that the
// addresses, and the launcher's copies named after them, stay the same from
// one run to the next).
//
//   GET /hot.json                          the hot list:
//       {"success":true,"data":{"list":[{"title":…,"hits":…,"thumb":…,
//                                        "url_720p":…,"url":…},…]}}
//   GET /wallpapers/KEY/thumb.jpg          384 x 216
//   GET /wallpapers/KEY/720p.jpg           1280 x 720
//   GET /wallpapers/KEY/1080p.jpg          1920 x 1080
//
// Each size is a JPEG made from the picture, scaled to cover and cropped to
// the centre (CoverScaler). It is made when it is first asked for, on the
// service's own thread, one at a time (so a start never waits for it and a
// folder of large photos is decoded one picture at a time), and kept in the
// cache folder under the picture's key, so later runs serve it at once.
// Files there that belong to no current picture are removed at start.
//
// The destructor stops the server and joins all of its threads.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "host/desktop/BoxWorker.h"
#include "host/desktop/WallpaperFolder.h"

namespace httplib {
class Server;
}

namespace desktop {

class WallpaperService {
public:
    struct Size {
        const char* name;
        int width;
        int height;
    };
    static constexpr Size kThumb{"thumb", 384, 216};
    static constexpr Size k720p{"720p", 1280, 720};
    static constexpr Size k1080p{"1080p", 1920, 1080};
    static constexpr int kJpegQuality = 88;

    // Lists `folder` and starts serving. Throws BoxFileError for a folder or
    // hits list it cannot use, or when no port can be opened.
    WallpaperService(const std::string& folder, const std::string& cacheDir);
    ~WallpaperService();
    WallpaperService(const WallpaperService&) = delete;
    WallpaperService& operator=(const WallpaperService&) = delete;

    // http://127.0.0.1:PORT/hot.json
    std::string listUrl() const;
    int port() const { return port_; }
    const std::vector<WallpaperPicture>& pictures() const { return pictures_; }
    // The body of GET /hot.json.
    std::string listReply() const;
    // Where the size of the picture is kept once made.
    std::string cachePath(const WallpaperPicture& picture, const Size& size) const;
    // How many JPEGs this run has made (not found in the cache).
    int madeCount() const { return made_; }

private:
    void pruneCache() const;
    int openPort();
    void addRoutes();
    std::string imageUrl(const WallpaperPicture& picture, const Size& size) const;
    // On the maker thread: the size's cached file, made first when missing;
    // "" when the picture cannot be read.
    std::string prepare(const WallpaperPicture& picture, const Size& size);
    std::string fetchPrepared(const WallpaperPicture& picture, const Size& size);

    std::string folder_;
    std::string cacheDir_;
    std::vector<WallpaperPicture> pictures_;
    std::unordered_map<std::string, size_t> byKey_;
    std::atomic<int> made_{0};
    int port_ = 0;
    BoxWorker maker_;
    std::unique_ptr<httplib::Server> server_;
    std::atomic<bool> listenerEnded_{false};
    std::thread listener_;
};

}  // namespace desktop
