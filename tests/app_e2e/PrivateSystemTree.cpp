/*
 * Lays out folders and files under the run's folder and points the launcher's environment at them.
 * The constructor sets the defaults; the setters then replace single variables through the same
 * run_.setChildEnv, so they matter only for launches made after them. The LauncherRun is held by
 * reference and must outlive this object.
 */
#include "tests/app_e2e/PrivateSystemTree.h"

#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace e2e {

PrivateSystemTree::PrivateSystemTree(LauncherRun& run) : run_(run) {
    for (const char* dir :
         {"xdg/system/applications", "xdg/user", "xdg/config/lumo-launcher", "xdg/runtime", "xdg/pictures"}) {
        fs::create_directories(run_.path(dir));
    }
    chmod(run_.path("xdg/runtime").c_str(), 0700);  // as a runtime folder must be
    run_.writeFile("xdg/config/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + picturesDir() + "\"\n");

    run_.setChildEnv("XDG_DATA_DIRS", run_.path("xdg/system"));
    run_.setChildEnv("XDG_DATA_HOME", run_.path("xdg/user"));
    run_.setChildEnv("XDG_CONFIG_HOME", run_.path("xdg/config"));
    run_.setChildEnv("XDG_RUNTIME_DIR", run_.path("xdg/runtime"));
    // Apps are started through the session bus when there is one: here
    // there is none, so no app of the machine's own session is started.
    run_.setChildEnv("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    // Nothing here creates xdg/no-bus, so connecting fails. Merely removing the variable would let
    // clients fall back to the machine's real system bus.
    setSystemBus("unix:path=" + run_.path("xdg/no-bus"));
    // No desktop of the machine's decides which entries show (OnlyShowIn).
    run_.setChildEnv("XDG_CURRENT_DESKTOP", std::nullopt);
    // Left in place, these could override the LANG set next for messages, sorting or dates.
    for (const char* name : {"LANGUAGE", "LC_MESSAGES", "LC_COLLATE", "LC_TIME"}) run_.setChildEnv(name, std::nullopt);
    setLocale("C.UTF-8");
    run_.setChildEnv("TZ", "UTC");
}

void PrivateSystemTree::setSystemBus(const std::string& address) {
    run_.setChildEnv("DBUS_SYSTEM_BUS_ADDRESS", address);
}

void PrivateSystemTree::setEnv(const std::string& name, std::optional<std::string> value) {
    run_.setChildEnv(name, std::move(value));
}

// Calling this without lcAll also removes an LC_ALL set by an earlier call, while an empty string
// is passed on as a set but empty variable. LANGUAGE is not touched, so a value given through
// setEnv stays in force.
void PrivateSystemTree::setLocale(const std::string& lang, std::optional<std::string> lcAll) {
    run_.setChildEnv("LANG", lang);
    run_.setChildEnv("LC_ALL", std::move(lcAll));
    run_.setChildEnv("LC_MESSAGES", std::nullopt);
}

// The body lands in the [Desktop Entry] group, right after Type, so it starts directly with key
// lines such as Name= and Exec=.
void PrivateSystemTree::addEntry(const std::string& id, const std::string& body) const {
    run_.writeFile("xdg/system/applications/" + id + ".desktop", "[Desktop Entry]\nType=Application\n" + body);
}

void PrivateSystemTree::writeSettings(const std::string& json) const {
    run_.writeFile("xdg/config/lumo-launcher/system-host.json", json);
}

// Each launch overwrites script.txt, but the folders, entries and settings stay, so a second
// launch meets what the first one left, such as cached icons.
RunResult PrivateSystemTree::launch(const std::string& script) const {
    run_.writeFile("script.txt", script);
    return run_.launch({"--host", "system", "--headless", "--data-dir", run_.dataDir(), "--script",
                        run_.path("script.txt"), "--requests-log", run_.path("requests.jsonl")});
}

}  // namespace e2e
