/*
 * Collects the .desktop files below the applications folders and parses each into a
 * GDesktopAppInfo. readAll() walks the folders in the order given, with one set of seen ids across
 * all of them, so an earlier folder wins over a later one. Each file passes through load() and
 * readRegularFile(), which bound its size and refuse anything but regular files. The caller hands
 * the result to release(), which drops the references.
 */
#include "host/linux/DesktopEntryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "engine/core/Log.h"

namespace linux {
namespace {

bool endsWith(const std::string& text, const char* end) {
    const size_t n = std::char_traits<char>::length(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

void walk(const std::string& dir, const std::string& prefix, int depth, std::set<std::string>& seen,
          std::vector<DesktopEntryFile>& out) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    // The names are gathered and the directory closed before any recursion, so nested folders do
    // not hold several directory streams open.
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
    for (const std::string& name : names) {
        const std::string path = dir + "/" + name;
        struct stat st {};
        // stat() follows symbolic links, so a link to a regular file counts as one. A dangling
        // link is skipped before it can claim an id.
        if (stat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // Folder names become part of the id: "kde/player.desktop" gives "kde-player.desktop".
            if (depth < DesktopEntryFiles::kMaxDepth) walk(path, prefix + name + "-", depth + 1, seen, out);
            continue;
        }
        if (!endsWith(name, ".desktop")) continue;
        const std::string id = prefix + name;
        // The id is claimed before the file is looked at further, so a hidden, unreadable or
        // irregular entry also masks the same id in later folders.
        if (!seen.insert(id).second) continue;
        if (!S_ISREG(st.st_mode)) {
            LUMO_LOGW("system host: %s is not a regular file; skipped", path.c_str());
            continue;
        }
        DesktopEntryFile entry;
        entry.id = id;
        entry.path = path;
        entry.info = DesktopEntryFiles::load(path);
        entry.hidden = entry.info && g_desktop_app_info_get_is_hidden(entry.info);
        out.push_back(std::move(entry));
    }
}

}  // namespace

std::vector<std::string> DesktopEntryFiles::folders() {
    // The user's folder comes first, which lets its entries override the system's.
    std::vector<std::string> dirs{std::string(g_get_user_data_dir()) + "/applications"};
    for (const gchar* const* d = g_get_system_data_dirs(); *d; ++d) dirs.push_back(std::string(*d) + "/applications");
    return dirs;
}

bool DesktopEntryFiles::readRegularFile(const std::string& path, long maxBytes, std::string& text) {
    // Non-blocking: opening a FIFO for reading returns at once instead of
    // waiting for a writer; fstat then tells it apart.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes) {
        close(fd);
        return false;
    }
    text.clear();
    char chunk[16384];
    ssize_t n;
    // The size is checked again while reading, because the file may grow after fstat(). The loop
    // stops once text has passed maxBytes, by one chunk at most.
    while ((n = read(fd, chunk, sizeof chunk)) > 0 && static_cast<long>(text.size()) <= maxBytes) {
        text.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    // n is 0 only when the end was reached; a read error leaves -1 and fails the call, although
    // text may hold a part.
    return n == 0 && static_cast<long>(text.size()) <= maxBytes;
}

GDesktopAppInfo* DesktopEntryFiles::load(const std::string& path) {
    std::string text;
    if (!readRegularFile(path, kMaxBytes, text)) return nullptr;
    GKeyFile* file = g_key_file_new();
    GDesktopAppInfo* info = nullptr;
    if (g_key_file_load_from_data(file, text.data(), text.size(), G_KEY_FILE_KEEP_TRANSLATIONS, nullptr)) {
        // Stays null when GIO does not accept the entry; otherwise the caller owns the reference
        // and must unref it.
        info = g_desktop_app_info_new_from_keyfile(file);
    }
    g_key_file_unref(file);
    return info;
}

std::vector<DesktopEntryFile> DesktopEntryFiles::readAll(const std::vector<std::string>& folders) {
    std::vector<DesktopEntryFile> out;
    std::set<std::string> seen;
    for (const std::string& dir : folders) walk(dir, "", 0, seen, out);
    return out;
}

void DesktopEntryFiles::release(std::vector<DesktopEntryFile>& entries) {
    for (DesktopEntryFile& e : entries) {
        if (e.info) g_object_unref(e.info);
        e.info = nullptr;
    }
    entries.clear();
}

}  // namespace linux
