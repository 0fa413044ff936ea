/*
 * Works out paths from the environment, the running executable's location and the source folder
 * fixed at build time. The lookups for shipped files test an ordered list of candidates on disk,
 * while defaultDataDir only composes a path and leaves creating it to the caller.
 */
#include "app/InstallPaths.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace lumo {

namespace fs = std::filesystem;

namespace {

// The first of the candidates that exists, else the last candidate.
std::string firstExisting(const std::vector<std::string>& candidates) {
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code ec;
    for (const std::string& path : candidates) {
        if (!path.empty() && fs::exists(path, ec)) return path;
    }
    // Needs a non-empty list; candidates() ensures this by adding the source tree's entry
    // unconditionally.
    return candidates.back();
}

// Beside the executable first, the source tree last; firstExisting falls
// back to the last, the source tree's.
std::vector<std::string> candidates(const std::string& inSource, const std::string& inShare) {
    std::vector<std::string> list;
    const std::string exe = InstallPaths::executableDir();
    if (!exe.empty()) {
        list.push_back(exe + "/" + inShare);
        // Normalizing only rewrites the text: /opt/x/bin/../share becomes /opt/x/share.
        list.push_back(fs::path(exe + "/../share/lumo-launcher/" + inShare).lexically_normal().string());
    }
    list.push_back(std::string(LUMO_SOURCE_DIR) + "/" + inSource);
    return list;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty, since a std::string must not be built from null.
    return value ? value : "";
}

}  // namespace

std::string InstallPaths::resourcesDir() { return firstExisting(candidates("Resources", "Resources")); }

std::string InstallPaths::demoBoxFile() {
    return firstExisting(candidates("host/desktop/demo/box.json", "demo/box.json"));
}

std::string InstallPaths::defaultDataDir() {
    const std::string xdg = environment("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and HOME is tried next.
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return xdg + "/lumo-launcher";
    const std::string home = environment("HOME");
    if (!home.empty()) return home + "/.local/share/lumo-launcher";
    return "lumo-data";
}

std::string InstallPaths::freshTemporaryDir(const std::string& name) {
    std::string base = environment("TMPDIR");
    if (base.empty()) base = "/tmp";
    std::string pattern = base + "/" + name + "-XXXXXX";
    // mkdtemp overwrites the X's in place, so on success pattern holds the name of the folder
    // made.
    return mkdtemp(pattern.data()) ? pattern : "";
}

std::string InstallPaths::executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? "" : exe.parent_path().string();
}

}  // namespace lumo
