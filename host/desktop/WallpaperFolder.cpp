/*
 * Builds the sorted wallpaper list from one pass over a folder. read loads the hit counts first,
 * then turns each regular file with a readable picture header into an entry, joining it to its
 * hits by exact file name and giving it a title and a content key. A missing hits list is fine,
 * but a malformed one stops the whole read with BoxFileError.
 */
#include "host/desktop/WallpaperFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "host/desktop/BoxFileError.h"
#include "host/desktop/JsonFieldReader.h"
#include "host/desktop/PasswordDigest.h"
#include "host/desktop/PictureFile.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

std::map<std::string, int> readHits(const std::string& path) {
    std::map<std::string, int> hits;
    std::ifstream in(path, std::ios::binary);
    if (!in) return hits;   // the list is optional
    std::ostringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    parseJsonOrThrow(doc, text.str(), path);
    if (!doc.IsObject()) throw BoxFileError(path + ": expected an object from file name to hits");
    for (const auto& m : doc.GetObject()) {
        const std::string name(m.name.GetString(), m.name.GetStringLength());
        // IsInt accepts integers that fit an int, so 12.0 and "12" are both refused, as is -1.
        if (!m.value.IsInt() || m.value.GetInt() < 0) {
            throw BoxFileError(path + ": " + name + ": expected a whole number of hits, 0 or more");
        }
        hits[name] = m.value.GetInt();
    }
    return hits;
}

// Hashes name, size and change time, parted by newlines so that neighbouring fields cannot run
// together. The first 16 hex digits, 64 bits of the digest, become the key. The file's bytes are
// not read, so an edit shows through its size or time.
std::string keyOf(const std::string& name, const fs::directory_entry& entry) {
    std::error_code ec;
    const auto size = entry.file_size(ec);
    const auto changed = entry.last_write_time(ec).time_since_epoch().count();
    const std::string identity = name + "\n" + std::to_string(size) + "\n" + std::to_string(changed);
    return PasswordDigest::sha256Hex(identity).substr(0, 16);
}

}  // namespace

// Only the last extension goes: misty-lake_2.jpg becomes "misty lake 2", and a.b.jpg becomes
// "a.b".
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
        if (!entry.is_regular_file(ec)) continue;
        WallpaperPicture p;
        p.path = entry.path().string();
        p.name = entry.path().filename().string();
        int width = 0, height = 0;
        // The size itself is not kept; the call serves as the test for a picture, which also
        // passes over files such as the hits list.
        if (!PictureFile::readSize(p.path, width, height)) continue;
        p.title = titleOf(p.name);
        auto h = hits.find(p.name);
        p.hits = h == hits.end() ? 0 : h->second;
        p.key = keyOf(p.name, entry);
        pictures.push_back(std::move(p));
    }
    // Directory order is unspecified, so the file name settles equal hits and keeps the list the
    // same from run to run.
    std::sort(pictures.begin(), pictures.end(), [](const WallpaperPicture& a, const WallpaperPicture& b) {
        return a.hits != b.hits ? a.hits > b.hits : a.name < b.name;
    });
    return pictures;
}

}  // namespace desktop
