#pragma once
// AppActivation: starting an app whose entry says DBusActivatable=true, as
// the desktop entry specification asks (org.freedesktop.Application.Activate
// on the session bus), without ever waiting on the bus. Getting the session
// bus and the call run asynchronously on the thread-default main context;
// when either fails, or no answer came within the timeout, the entry's Exec
// line is started instead, so OK on a tile always starts something.

#include <gio/gdesktopappinfo.h>

#include <string>

namespace linux {

class AppActivation {
public:
    static constexpr int kTimeoutMs = 3000;

    // `id`: the entry's id ("org.example.App.desktop"); `info` is referenced.
    static void start(const std::string& id, GDesktopAppInfo* info, int timeoutMs = kTimeoutMs);
    // The entry's Exec line started by spawning (never through D-Bus).
    static bool spawn(const std::string& id, GDesktopAppInfo* info);
    // "/org/example/App" for "org.example.App" (dots to slashes, "-" to "_").
    static std::string objectPathFor(const std::string& appId);
};

}  // namespace linux
