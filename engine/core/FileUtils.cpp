#include "engine/core/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::addSearchPath(const std::string& directory, bool front) {
    if (directory.empty()) return;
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

bool FileUtils::isFileExist(const std::string& nameOrPath) const {
    return !fullPathForFilename(nameOrPath).empty();
}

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

bool FileUtils::writeStringToFile(const std::string& data, const std::string& path) const {
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
