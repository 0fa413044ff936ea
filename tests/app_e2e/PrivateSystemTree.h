#pragma once
// PrivateSystemTree: the machine that lumo-launcher --host system meets,
// private to one test, in the folder of its LauncherRun:
//
//   xdg/system    XDG_DATA_DIRS (applications/ and icons/ of the "system")
//   xdg/user      XDG_DATA_HOME
//   xdg/config    XDG_CONFIG_HOME (lumo-launcher/system-host.json, and
//                 user-dirs.dirs naming xdg/pictures as the pictures folder)
//   xdg/runtime   XDG_RUNTIME_DIR, with no session bus in it
//
// and the rest of what the host reads from its environment pinned: no
// session bus, the system bus the test names (by default a socket nobody
// listens on), no current desktop (XDG_CURRENT_DESKTOP), the C.UTF-8 locale
// with no LANGUAGE or LC_* override, and the UTC zone. It is all set for the launcher children only (LauncherRun::
// setChildEnv): the test process's own environment is never changed, so
// there is nothing to put back and suites run side by side.

#include <optional>
#include <string>

#include "tests/app_e2e/LauncherRun.h"

namespace e2e {

class PrivateSystemTree {
public:
    explicit PrivateSystemTree(LauncherRun& run);

    // The launcher's system bus from now on (a mock's private bus).
    void setSystemBus(const std::string& address);
    // Sets, or with nullopt removes, one more variable of the launcher's.
    void setEnv(const std::string& name, std::optional<std::string> value);
    // The viewer's language as a Linux desktop gives it: LANG, and LC_ALL
    // (none when nullopt); LC_MESSAGES stays unset.
    void setLocale(const std::string& lang, std::optional<std::string> lcAll = std::nullopt);

    // A desktop entry `id`.desktop in the system's applications folder:
    // "[Desktop Entry]\nType=Application\n", then `body`.
    void addEntry(const std::string& id, const std::string& body) const;
    // The system host's settings file (system-host.json).
    void writeSettings(const std::string& json) const;
    // The pictures folder the wallpaper store lists.
    std::string picturesDir() const { return run_.path("xdg/pictures"); }
    // A path inside the system data folder, e.g. "icons/hicolor".
    std::string systemData(const std::string& name) const { return run_.path("xdg/system/" + name); }

    // lumo-launcher --host system, headless, with this script ("script.txt")
    // and the run's data folder and requests log ("requests.jsonl").
    RunResult launch(const std::string& script) const;

private:
    LauncherRun& run_;
};

}  // namespace e2e
