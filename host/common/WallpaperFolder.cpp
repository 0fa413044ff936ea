#include "host/common/WallpaperFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/core/ImageHeaderDecoder.h"

#include "host/common/BoxFileError.h"
#include "host/common/JsonFieldReader.h"
#include "host/common/PasswordDigest.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

// The hits list's text: a regular file only (a pipe would hang the reader,
// a link to a device never end), of kMaxHitsBytes at most. Nothing when
// there is no list; BoxFileError for one that cannot be used.
std::optional<std::string> readHitsText(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;  // the list is optional
        throw BoxFileError(path + ": cannot read the hits list (" + std::strerror(errno) + ")");
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!regular || st.st_size > static_cast<off_t>(WallpaperFolder::kMaxHitsBytes)) {
        ::close(fd);
        throw BoxFileError(path +
                           (regular ? ": larger than " + std::to_string(WallpaperFolder::kMaxHitsBytes / 1024) + " KB"
                                    : ": not a regular file"));
    }
    std::string text;
    char buffer[16384];
    ssize_t n;
    while (text.size() <= WallpaperFolder::kMaxHitsBytes && (n = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (text.size() > WallpaperFolder::kMaxHitsBytes) throw BoxFileError(path + ": grew while it was read");
    return text;
}

std::map<std::string, int> readHits(const std::string& path) {
    std::map<std::string, int> hits;
    const auto text = readHitsText(path);
    if (!text) return hits;
    rapidjson::Document doc;
    parseJsonOrThrow(doc, *text, path);
    if (!doc.IsObject()) throw BoxFileError(path + ": expected an object from file name to hits");
    for (const auto& m : doc.GetObject()) {
        const std::string name(m.name.GetString(), m.name.GetStringLength());
        if (!m.value.IsInt() || m.value.GetInt() < 0) {
            throw BoxFileError(path + ": " + name + ": expected a whole number of hits, 0 or more");
        }
        hits[name] = m.value.GetInt();
    }
    return hits;
}

// The key names the file's content: besides its name, size and time of last
// change, the time its content or state last changed (which no copy or tool
// sets back) and the file's identity, so a picture rewritten in place with
// its old size and time, or replaced by another file, gets a new key.
std::string keyOf(const std::string& name, const struct stat& st) {
    const std::string identity = name + "\n" + std::to_string(st.st_size) + "\n" + std::to_string(st.st_mtim.tv_sec) +
                                 "." + std::to_string(st.st_mtim.tv_nsec) + "\n" + std::to_string(st.st_ctim.tv_sec) +
                                 "." + std::to_string(st.st_ctim.tv_nsec) + "\n" + std::to_string(st.st_dev) + ":" +
                                 std::to_string(st.st_ino);
    return PasswordDigest::sha256Hex(identity).substr(0, 16);
}

// A whole PNG or JPEG, by the engine's own header check (a file cut short
// is skipped rather than served as a whole picture).
bool isWholePicture(const std::string& path) {
    engine::Image header;
    return engine::ImageHeaderDecoder().decode(path, header) && header.width > 0 && header.height > 0;
}

}  // namespace

std::string WallpaperFolder::titleOf(const std::string& fileName) {
    std::string title = fs::path(fileName).stem().string();
    std::replace(title.begin(), title.end(), '-', ' ');
    std::replace(title.begin(), title.end(), '_', ' ');
    return title;
}

std::vector<WallpaperPicture> WallpaperFolder::read(const std::string& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) throw BoxFileError(folder + ": cannot read the wallpapers folder (" + ec.message() + ")");
    const auto hits = readHits((fs::path(folder) / kHitsFile).string());

    std::vector<WallpaperPicture> pictures;
    for (const fs::directory_entry& entry : it) {
        // Regular files (or links to them) only, of a size a picture has.
        struct stat st {};
        const std::string path = entry.path().string();
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (st.st_size > static_cast<off_t>(kMaxPictureBytes)) continue;
        WallpaperPicture p;
        p.path = path;
        p.name = entry.path().filename().string();
        if (p.name == kHitsFile || !isWholePicture(p.path)) continue;
        p.title = titleOf(p.name);
        auto h = hits.find(p.name);
        p.hits = h == hits.end() ? 0 : h->second;
        p.key = keyOf(p.name, st);
        pictures.push_back(std::move(p));
    }
    std::sort(pictures.begin(), pictures.end(), [](const WallpaperPicture& a, const WallpaperPicture& b) {
        return a.hits != b.hits ? a.hits > b.hits : a.name < b.name;
    });
    return pictures;
}

}  // namespace desktop
