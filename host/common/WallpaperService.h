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
// Every request for the list reads the folder again, so pictures added,
// replaced or removed while the box runs show the next time the store opens
// (a hits list that has become unreadable keeps the previous list).
//
// Any local program can reach it: a slow or greedy client is held to the
// deadlines and the per-client connection limit of GuardedHttpServer, so the
// launcher always gets its answer.
//
// The destructor stops the server and joins all of its threads.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "host/common/BoxWorker.h"
#include "host/common/WallpaperFolder.h"

namespace desktop {

class GuardedHttpServer;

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
    // The pictures as last listed.
    std::vector<WallpaperPicture> pictures() const { return listing()->pictures; }
    // The body of GET /hot.json (reading the folder again first).
    std::string listReply();
    // Where the size of the picture is kept once made.
    std::string cachePath(const WallpaperPicture& picture, const Size& size) const;
    // How many JPEGs this run has made (not found in the cache).
    int madeCount() const { return made_; }

private:
    // One reading of the folder; kept alive by whoever still serves from it.
    struct Listing {
        std::vector<WallpaperPicture> pictures;
        std::unordered_map<std::string, size_t> byKey;
    };
    static std::shared_ptr<const Listing> makeListing(std::vector<WallpaperPicture> pictures);
    std::shared_ptr<const Listing> listing() const;
    void relist();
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
    mutable std::mutex listingMutex_;
    std::shared_ptr<const Listing> listing_;
    std::atomic<int> made_{0};
    int port_ = 0;
    BoxWorker maker_;
    std::unique_ptr<GuardedHttpServer> server_;
    std::atomic<bool> listenerEnded_{false};
    std::thread listener_;
};

}  // namespace desktop
