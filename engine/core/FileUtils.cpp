#include "engine/core/FileUtils.h"
#include "engine/core/TemporaryFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::addSearchPath(const std::string& directory, bool front) {
    if (directory.empty()) return;
    // A directory is searched once: adding it again only moves it to the
    // front when asked to.
    auto existing = std::find(searchPaths_.begin(), searchPaths_.end(), directory);
    if (existing != searchPaths_.end()) {
        if (!front) return;
        searchPaths_.erase(existing);
    }
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), directory);
    } else {
        searchPaths_.push_back(directory);
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& directories) {
    searchPaths_.clear();
    for (const std::string& d : directories) addSearchPath(d);
}

bool FileUtils::isSafeRelativeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos) return false;
    for (const auto& part : fs::path(name)) {
        if (part == "..") return false;
    }
    return true;
}

namespace {
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}
}  // namespace

std::string FileUtils::fullPathForResourceName(const std::string& name) const {
    if (!isSafeRelativeName(name)) return "";
    for (const std::string& dir : searchPaths_) {
        std::string candidate = dir;
        if (!candidate.empty() && candidate.back() != '/') candidate += '/';
        candidate += name;
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (!name.empty() && name[0] == '/') {
        return isRegularFile(name) ? name : "";
    }
    return fullPathForResourceName(name);
}

bool FileUtils::isFileExist(const std::string& nameOrPath) const { return !fullPathForFilename(nameOrPath).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    return isDirectoryExist(path);
}

bool FileUtils::removeFile(const std::string& path) const {
    std::error_code ec;
    return fs::remove(path, ec);
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& nameOrPath) const {
    std::string path = fullPathForFilename(nameOrPath);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return buffer.str();
}

namespace {
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

namespace {
// Where a write to `path` must land: the file a chain of symbolic links ends
// at (which need not exist yet). False for a loop or a chain too long.
bool resolveLinks(const fs::path& path, fs::path& target) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) return true;
        fs::path next = fs::read_symlink(target, ec);
        if (ec) return false;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return false;
}

// "<name>.tmp<pid>.<n>": the temporary name writeStringToFile gives `name`;
// the writer's process id when `candidate` is one.
bool temporaryWriter(const std::string& candidate, const std::string& name, int64_t& pid) {
    const std::string prefix = name + ".tmp";
    if (candidate.size() <= prefix.size() || candidate.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string rest = candidate.substr(prefix.size());
    const size_t dot = rest.find('.');
    auto digits = [](const std::string& t) {
        return !t.empty() && t.size() <= 18 && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (dot == std::string::npos || !digits(rest.substr(0, dot)) || !digits(rest.substr(dot + 1))) return false;
    // At most 18 digits: always within 64 bits (a 32-bit long overflows at 10).
    std::from_chars(rest.data(), rest.data() + dot, pid);
    return true;
}

bool processIsGone(int64_t pid) {
    if (pid <= 0 || pid > INT_MAX) return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}
}  // namespace

bool FileUtils::writeTargetFor(const std::string& path, std::string& target) {
    // Through a link the file it names is replaced, never the link itself;
    // and only a regular file is replaced (not a folder, a device or a pipe).
    fs::path resolved;
    if (!resolveLinks(path, resolved)) return false;
    std::error_code ec;
    const fs::file_status status = fs::status(resolved, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) return false;
    target = resolved.string();
    return true;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& path) const {
    // The data reaches the disk before the rename makes it visible, so the
    // name always holds either the old contents or the whole new ones.
    TemporaryFile out(path);
    return out.isOpen() && writeAll(out.fd(), data) && out.commit();
}

int FileUtils::removeStaleTemporaries(const std::string& path) const {
    fs::path target;
    if (!resolveLinks(path, target)) return 0;
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string name = target.filename().string();
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        int64_t pid = 0;
        if (!temporaryWriter(it->path().filename().string(), name, pid)) continue;
        if (pid == ::getpid() || !processIsGone(pid)) continue;  // a writer may still finish it
        std::error_code ignored;
        if (fs::remove(it->path(), ignored)) ++removed;
    }
    return removed;
}

}  // namespace engine

namespace engine {

int FileUtils::removeStaleTemporariesIn(const std::string& folder) const {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        const size_t tmp = candidate.rfind(".tmp");
        int64_t pid = 0;
        if (tmp == std::string::npos || tmp == 0 || !temporaryWriter(candidate, candidate.substr(0, tmp), pid))
            continue;
        if (pid == ::getpid() || !processIsGone(pid)) continue;  // a writer may still finish it
        std::error_code ignored;
        if (fs::remove(it->path(), ignored)) ++removed;
    }
    return removed;
}

}  // namespace engine
