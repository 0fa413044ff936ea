#pragma once
// DesktopEntries: the box's installed apps, read from the freedesktop desktop
// entries, and what the launcher does with them.
//
// Every entry that should be shown (not NoDisplay or Hidden, not excluded
// from this desktop by OnlyShowIn/NotShowIn, its program there) becomes an
// application record: its id ("org.example.Player.desktop") as package and
// class name, its localised name as the label, its icon as a PNG file
// (AppIcon), a category number from its Categories (kVideo for video and TV,
// then kAudio, kGame, kNetwork, kOther; the launcher lists higher numbers
// first). The list is in GridOrder: by category, then by name in the
// viewer's collation.
//
// The UI thread never waits on the file system: the entries are read
// (DesktopEntryFiles: regular files only) and their SVG icons drawn (each
// within AppIcon's budget) by a worker thread of this object's own. The
// worker hands over the list twice per read: first with the icons that need
// no drawing, then once the drawings are done. pump() (every frame, on the UI
// thread) takes what it handed over and tells the launcher what changed:
// "app"/"onAppDelete" for each entry gone, "app"/"onAppAdd" for each new one,
// and "app"/"updateAppList" with the whole list when an entry that stayed
// changed (its name or icon). Until the worker's first list is in, a request
// that reads the list waits for it, for at most kFirstListWaitMs (the entries
// without drawings take milliseconds); answered empty after that, the list
// follows as "updateAppList".
//
// The applications folders are watched (GFileMonitor on the thread-default
// main context of the thread that made the object, which SystemHost::update
// iterates); a change reads them again after kSettleMs.
//
// The market button looks for the package "com.lumo.market": the entry
// named as the market app is listed under that package name (its class name
// stays its id), and requests for that package go to it.

#include <gio/gio.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/common/BoxConfig.h"
#include "host/common/BoxWorker.h"
#include "host/common/HostMessenger.h"
#include "host/linux/AppIcon.h"
#include "host/linux/ButtonApps.h"

namespace linux {

class AppRemoval;

class DesktopEntries {
public:
    enum Type { kOther = 0, kNetwork = 1, kGame = 2, kAudio = 3, kVideo = 4 };
    static constexpr const char* kMarketPackage = "com.lumo.market";
    static constexpr int kFirstListWaitMs = 2000;
    static constexpr int kSettleMs = 150;

    // What the host knows of an entry besides its record.
    struct Facts {
        std::string path;       // the entry file
        std::string flatpakId;  // X-Flatpak, "" when none
        bool dbusActivatable = false;
    };

    DesktopEntries(desktop::HostMessenger& messenger, AppIcon icons, std::string marketId = "");
    ~DesktopEntries();
    DesktopEntries(const DesktopEntries&) = delete;
    DesktopEntries& operator=(const DesktopEntries&) = delete;

    // UI thread, every frame: the worker's lists become messages.
    void pump();
    const std::vector<desktop::BoxApp>& apps();
    std::string appListReply();  // {"data":{"list":[...]}}
    bool isInstalled(const std::string& pkgName);
    // Launches the entry (its Exec field codes expanded by GIO, no shell;
    // DBusActivatable ones through AppActivation); false with a warning when
    // it cannot.
    bool open(const std::string& pkgName);
    // Removes the app (AppRemoval says how, and tells the viewer when it
    // cannot); false when nothing was started.
    bool remove(const std::string& pkgName);
    // Reads the entries again now (as a change in a folder does).
    void entriesChanged();
    // What the shown entries say for the main buttons' choice (ButtonApps),
    // from the worker's latest read; waits for the first as the list does.
    const std::vector<ButtonApps::Entry>& buttonEntries();
    // The entry behind the market button, listed as kMarketPackage ("" for none).
    void setMarket(const std::string& id);
    // True once the worker's first list is in (drawings may follow).
    bool ready() const { return haveList_; }
    // Blocks until the worker has nothing left to do (tests and benchmarks).
    void waitForScans() { worker_.waitForIdle(); }

    static int typeFor(const char* categories);

private:
    struct Scanned {
        std::vector<desktop::BoxApp> apps;   // package names are the ids
        std::map<std::string, Facts> facts;  // by id
        std::vector<ButtonApps::Entry> buttonEntries;
    };
    void scan();  // worker thread
    void publish(const Scanned& result);
    bool takeFresh(bool waitForFirst);
    void apply(Scanned fresh);
    void nameMarket(std::vector<desktop::BoxApp>& apps) const;
    void watchFolders();
    static void onFolderChanged(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent, gpointer self);
    static gboolean onSettled(gpointer self);
    std::string idFor(const std::string& pkgName) const;
    const Facts* factsFor(const std::string& id) const;
    bool sameAsShown(const desktop::BoxApp& a, const desktop::BoxApp& b) const;

    desktop::HostMessenger& messenger_;
    std::string marketId_;
    std::vector<desktop::BoxApp> known_;
    std::map<std::string, Facts> facts_;
    std::vector<ButtonApps::Entry> buttonEntries_;
    bool haveList_ = false;       // the first list was taken
    bool answeredEmpty_ = false;  // ...and a request was answered before it
    std::vector<GFileMonitor*> monitors_;
    guint settleTimer_ = 0;
    std::unique_ptr<AppRemoval> removal_;

    // Shared with the worker.
    AppIcon icons_;  // worker only
    std::mutex mutex_;
    std::condition_variable published_;
    std::optional<Scanned> fresh_;
    std::atomic<bool> rescanAsked_{false};
    std::atomic<bool> stopping_{false};
    desktop::BoxWorker worker_;  // last: it goes first
};

}  // namespace linux
