/*
 * Serves a folder's pictures over loopback HTTP, turning each into JPEGs of fixed sizes on demand.
 * The constructor lists the folder, prunes the cache and binds a port before the listener thread
 * starts. A list request reads the folder again and swaps in a new Listing; a picture request
 * finds its key in the current Listing, then waits while the maker thread finds or makes the
 * cached file. A Listing does not change once published, so the mutex guards only the pointer to
 * it.
 */
#include "host/common/WallpaperService.h"

#include <httplib.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "host/common/BoxFileError.h"
#include "host/common/BoxJson.h"
#include "host/common/CoverScaler.h"
#include "host/common/GaussianBlur.h"
#include "host/common/GuardedHttpServer.h"
#include "host/common/PictureFile.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHost = "127.0.0.1";
constexpr const char* kPortFile = "port";
// pruneCache keeps a file for each of these and the picture route looks names up here, so a new
// size belongs both here and in the route's pattern.
constexpr WallpaperService::Size kSizes[] = {WallpaperService::kThumb, WallpaperService::k720p,
                                             WallpaperService::k1080p};

// A file that cannot be opened gives an empty string, which openPort takes as no remembered port.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Unlike relist, the first reading of the folder lets its BoxFileError out. Everything that throws
// BoxFileError here comes before the listener thread starts, so a failed construction leaves no
// running thread to join.
WallpaperService::WallpaperService(const std::string& folder, const std::string& cacheDir)
    : folder_(folder),
      cacheDir_(cacheDir),
      listing_(makeListing(WallpaperFolder::read(folder))),
      maker_(&GaussianBlur::releaseThreadState),
      server_(std::make_unique<GuardedHttpServer>()) {
    std::error_code ec;
    fs::create_directories(cacheDir_, ec);
    if (ec) throw BoxFileError(cacheDir_ + ": cannot create the wallpaper cache (" + ec.message() + ")");
    // Runs before any request can arrive, so it cannot remove a file that is just being made, and
    // it may read listing_ without the lock.
    pruneCache();

    // Slow and greedy clients are held to deadlines (GuardedHttpServer);
    // short timeouts let stop() end connections quickly.
    server_->set_read_timeout(2, 0);
    server_->set_write_timeout(5, 0);
    // The library's default, SO_REUSEPORT, would let the remembered port be
    // bound beside another server that holds it, each getting some of the
    // connections. SO_REUSEADDR alone only takes a port that is free.
    server_->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    addRoutes();
    // Set before the listener thread exists, so the handlers can read port_ without a lock when
    // they build addresses.
    port_ = openPort();
    listener_ = std::thread([this] {
        server_->listen_after_bind();
        // Also reached when the accept loop fails at once; without it the wait below would never
        // end.
        listenerEnded_ = true;
    });
    // stop() before the accept loop has started would not end it.
    while (!server_->is_running() && !listenerEnded_) std::this_thread::yield();
    LUMO_LOGI("box: serving %zu wallpapers from %s at %s", listing_->pictures.size(), folder_.c_str(),
              listUrl().c_str());
}

// stop() makes the accept loop return, so the join can finish. The maker is still alive meanwhile,
// so a handler waiting for a picture can get its result.
WallpaperService::~WallpaperService() {
    server_->stop();
    listener_.join();
}

int WallpaperService::openPort() {
    const std::string portFile = cacheDir_ + "/" + kPortFile;
    const std::string last = readText(portFile);
    int port = 0;
    if (!last.empty()) {
        try {
            const int wanted = std::stoi(last);
            // Ports up to 1024 are passed over: a stored "8123" is tried again, while "80" falls
            // through to any free port, as does a port that is taken.
            if (wanted > 1024 && wanted < 65536 && server_->bind_to_port(kHost, wanted)) port = wanted;
        } catch (const std::exception&) {
            // not a number: take any port
        }
    }
    if (port == 0) port = server_->bind_to_any_port(kHost);
    if (port <= 0) throw BoxFileError(std::string("the wallpaper service cannot open a port on ") + kHost);
    // Written on each start, so the next run tries the port that really was bound. A failed write
    // is ignored and does not stop the service.
    std::ofstream(portFile, std::ios::trunc) << port;
    return port;
}

std::shared_ptr<const WallpaperService::Listing> WallpaperService::makeListing(std::vector<WallpaperPicture> pictures) {
    auto listing = std::make_shared<Listing>();
    listing->pictures = std::move(pictures);
    // byKey holds positions in pictures, so the vector must not be reordered or resized
    // afterwards.
    for (size_t i = 0; i < listing->pictures.size(); ++i) listing->byKey[listing->pictures[i].key] = i;
    return listing;
}

// The lock lasts only for copying the pointer. The caller's copy keeps its Listing alive even if
// relist replaces it meanwhile.
std::shared_ptr<const WallpaperService::Listing> WallpaperService::listing() const {
    std::lock_guard<std::mutex> lock(listingMutex_);
    return listing_;
}

void WallpaperService::relist() {
    try {
        // The folder is read before the lock is taken, so picture requests do not wait for the
        // disk.
        auto fresh = makeListing(WallpaperFolder::read(folder_));
        std::lock_guard<std::mutex> lock(listingMutex_);
        listing_ = std::move(fresh);
    } catch (const BoxFileError& e) {
        LUMO_LOGW("box: wallpapers: %s; the list stays as it was", e.what());
    }
}

void WallpaperService::pruneCache() const {
    // The port file lives in the same folder and must be spared, or the service would lose its
    // port at each start. For a picture, names such as KEY-thumb.jpg are kept; a changed picture
    // has a new key, so its old files go.
    std::set<std::string> wanted{kPortFile};
    for (const auto& p : listing_->pictures) {
        for (const Size& s : kSizes) wanted.insert(fs::path(cachePath(p, s)).filename().string());
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(cacheDir_, ec)) {
        if (!wanted.count(entry.path().filename().string())) fs::remove(entry.path(), ec);
    }
}

std::string WallpaperService::listUrl() const {
    return "http://" + std::string(kHost) + ":" + std::to_string(port_) + "/hot.json";
}

// The path must match the pattern in addRoutes. As the key follows the picture's content, a
// changed picture also gets a new address.
std::string WallpaperService::imageUrl(const WallpaperPicture& picture, const Size& size) const {
    return "http://" + std::string(kHost) + ":" + std::to_string(port_) + "/wallpapers/" + picture.key + "/" +
           size.name + ".jpg";
}

std::string WallpaperService::cachePath(const WallpaperPicture& picture, const Size& size) const {
    return cacheDir_ + "/" + picture.key + "-" + size.name + ".jpg";
}

std::string WallpaperService::listReply() {
    relist();
    // Taken once after relisting, so the whole reply describes a single reading even if another
    // request relists meanwhile.
    const auto current = listing();
    rapidjson::StringBuffer buffer;
    BoxJson::Writer w(buffer);
    w.StartObject();
    w.Key("success");
    w.Bool(true);
    w.Key("data");
    w.StartObject();
    w.Key("list");
    w.StartArray();
    for (const auto& p : current->pictures) {
        w.StartObject();
        BoxJson::string(w, "title", p.title);
        BoxJson::number(w, "hits", p.hits);
        BoxJson::string(w, "thumb", imageUrl(p, kThumb));
        BoxJson::string(w, "url_720p", imageUrl(p, k720p));
        BoxJson::string(w, "url", imageUrl(p, k1080p));
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    w.EndObject();
    return buffer.GetString();
}

void WallpaperService::addRoutes() {
    server_->Get("/hot.json", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(listReply(), "application/json");
    });
    // The pattern admits just the form of key that WallpaperFolder makes, 16 lowercase hex digits,
    // and the known size names. The request only selects a listed picture; its text never becomes
    // part of a file path.
    server_->Get(R"(/wallpapers/([0-9a-f]{16})/(thumb|720p|1080p)\.jpg)",
                 [this](const httplib::Request& req, httplib::Response& res) {
                     const auto current = listing();
                     auto it = current->byKey.find(req.matches[1].str());
                     const std::string sizeName = req.matches[2].str();
                     const Size* size = nullptr;
                     for (const Size& s : kSizes) {
                         if (sizeName == s.name) size = &s;
                     }
                     // A key from an earlier list ends here once its picture has changed or gone.
                     if (it == current->byKey.end() || !size) {
                         res.status = 404;
                         return;
                     }
                     const std::string path = fetchPrepared(current->pictures[it->second], *size);
                     if (path.empty()) {
                         res.status = 404;
                         return;
                     }
                     res.set_content(readText(path), "image/jpeg");
                 });
}

std::string WallpaperService::fetchPrepared(const WallpaperPicture& picture, const Size& size) {
    // Shared because a promise cannot be copied, while the task holding the pointer can.
    auto done = std::make_shared<std::promise<std::string>>();
    std::future<std::string> result = done->get_future();
    maker_.post([this, picture, size, done] { done->set_value(prepare(picture, size)); });
    try {
        return result.get();
    } catch (const std::future_error&) {
        return "";  // the maker stopped first
    }
}

// Since the one maker thread runs these in turn, two requests for the same missing file do not
// make it twice: the second finds it in the cache.
std::string WallpaperService::prepare(const WallpaperPicture& picture, const Size& size) {
    const std::string path = cachePath(picture, size);
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) return path;
    engine::Image source;
    std::string error;
    bool ok = PictureFile::decode(picture.path, source, error);
    if (ok) {
        // Flattened first, so that scaling never mixes in the colour of
        // transparent pixels.
        PictureFile::flatten(source);
        // Covering keeps the proportions and crops the excess: a 4000 x 3000 picture for 1080p
        // scales by 0.48 to 1920 x 1440, then loses 180 rows at the top and at the bottom.
        ok = PictureFile::saveJpeg(CoverScaler::cover(source, size.width, size.height), path, kJpegQuality, error);
    }
    // The failure is logged but not remembered, so a later request tries again; the empty path
    // becomes a 404.
    if (!ok) {
        LUMO_LOGW("box: wallpaper %s: %s", picture.name.c_str(), error.c_str());
        return "";
    }
    ++made_;
    return path;
}

}  // namespace desktop
