#pragma once
// AppActivation: starting an app whose entry says DBusActivatable=true, as
// the desktop entry specification asks (org.freedesktop.Application.Activate
// on the session bus), without ever waiting on the bus. Connecting to the
// session bus (a connection of its own, from DBUS_SESSION_BUS_ADDRESS or the
// user's bus socket; none is started) and the call run asynchronously on the
// thread-default main context;
// when either fails, or no answer came within the timeout, the entry's Exec
// line is started instead, so OK on a tile always starts something.

#include <gio/gdesktopappinfo.h>

#include <string>
#include <vector>

namespace linux {

class AppActivation {
public:
    static constexpr int kTimeoutMs = 3000;

    // `id`: the entry's id ("org.example.App.desktop"); `info` is referenced;
    // `entryPath`: its file.
    static void start(const std::string& id, GDesktopAppInfo* info, const std::string& entryPath,
                      int timeoutMs = kTimeoutMs);
    // The entry's Exec line started by spawning, no shell, never through
    // D-Bus (GIO's own launch reports each start on the session bus and
    // waits for it); false with a warning when it cannot.
    static bool spawn(const std::string& id, GDesktopAppInfo* info, const std::string& entryPath);
    // The Exec line's words with its field codes expanded as for no files:
    // %f %F %u %U dropped, %i the icon option, %c the name, %k the entry
    // file, %% a percent sign; empty when it is not well quoted.
    static std::vector<std::string> commandLine(GDesktopAppInfo* info, const std::string& entryPath);
    // "/org/example/App" for "org.example.App" (dots to slashes, "-" to "_").
    static std::string objectPathFor(const std::string& appId);
};

}  // namespace linux
