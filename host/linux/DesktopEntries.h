#pragma once
// DesktopEntries: the box's installed apps, read from the freedesktop desktop
// entries through GIO, and what the launcher does with them.
//
// Every entry that should be shown (GIO leaves out NoDisplay and Hidden
// ones and those whose OnlyShowIn/NotShowIn exclude this desktop) becomes an
// application record: its id ("org.example.Player.desktop") as package and
// class name, its localised name as the label, its icon as a PNG file
// (AppIcon), a category number from its Categories (kVideo for video and TV,
// then kAudio, kGame, kNetwork, kOther; the launcher lists higher numbers
// first). The list is in GridOrder: by category, then by name in the
// viewer's collation.
//
// entriesChanged() reads the entries again and tells the launcher what
// changed: "app"/"onAppDelete" for each entry gone, "app"/"onAppAdd" for each
// new one, and "app"/"updateAppList" with the whole list when an entry that
// stayed changed (its name or icon). GAppInfoMonitor calls it from the
// thread-default main context of the thread that made the object, so that
// context must be iterated (SystemHost::update does).
//
// The market button looks for the package "com.lumo.market": the entry
// named as the market app is listed under that package name (its class name
// stays its id), and requests for that package go to it.

#include <gio/gio.h>

#include <string>
#include <vector>

#include "host/desktop/BoxConfig.h"
#include "host/desktop/HostMessenger.h"
#include "host/linux/AppIcon.h"

namespace linux {

class DesktopEntries {
public:
    enum Type { kOther = 0, kNetwork = 1, kGame = 2, kAudio = 3, kVideo = 4 };
    static constexpr const char* kMarketPackage = "com.lumo.market";

    DesktopEntries(desktop::HostMessenger& messenger, AppIcon icons, std::string marketId);
    ~DesktopEntries();
    DesktopEntries(const DesktopEntries&) = delete;
    DesktopEntries& operator=(const DesktopEntries&) = delete;

    const std::vector<desktop::BoxApp>& apps() const { return known_; }
    std::string appListReply() const;   // {"data":{"list":[...]}}
    bool isInstalled(const std::string& pkgName) const;
    // Launches the entry through GIO (its Exec field codes expanded by GIO,
    // no shell); false with a warning when it cannot.
    bool open(const std::string& pkgName);
    // Removes what the user owns: a Flatpak app installed for the user (the
    // `flatpak` command, its removal reported when the entry goes), or an
    // entry file under the user's data directory (reported at once). Anything
    // else is a system package: left alone, with a warning.
    bool remove(const std::string& pkgName);
    void entriesChanged();

    static int typeFor(const char* categories);

private:
    std::vector<desktop::BoxApp> read() const;
    std::string idFor(const std::string& pkgName) const;
    bool sameAsShown(const desktop::BoxApp& a, const desktop::BoxApp& b) const;

    desktop::HostMessenger& messenger_;
    AppIcon icons_;
    std::string marketId_;
    std::vector<desktop::BoxApp> known_;
    GAppInfoMonitor* monitor_ = nullptr;
    gulong changedHandler_ = 0;
};

}  // namespace linux
