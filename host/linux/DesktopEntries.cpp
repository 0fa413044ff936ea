/*
 * Keeps the list of shown applications current, reports its changes to the launcher, and opens or
 * removes entries by package name. A folder event starts a timer that ends in entriesChanged(),
 * which posts scan() to the worker; publish() leaves the result in fresh_ under mutex_, and
 * takeFresh() moves it to the UI thread, where apply() compares it with known_ and sends the
 * messages. known_, facts_, buttonEntries_ and marketId_ are used on the UI thread only, so the
 * worker lists entries under their plain ids and nameMarket() renames the market's afterwards.
 */
#include "host/linux/DesktopEntries.h"

#include <gio/gdesktopappinfo.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "host/common/BoxJson.h"
#include "host/linux/AppActivation.h"
#include "host/linux/AppRemoval.h"
#include "host/linux/DesktopEntryFiles.h"
#include "host/linux/GridOrder.h"

namespace fs = std::filesystem;

namespace linux {
namespace {

// The launcher's own entry (from its install) is not one of the box's apps.
bool isLauncherItself(const std::string& id) { return id.rfind("lumo-launcher", 0) == 0; }

// True when `path` lies inside the folder `dir`.
bool isInside(const std::string& path, const std::string& dir) {
    // The comparison is textual, so symbolic links are not resolved. The added slash keeps
    // "/x/applications-old/a.desktop" from counting as inside "/x/applications".
    std::string p = fs::path(path).lexically_normal().string();
    std::string d = fs::path(dir).lexically_normal().string();
    if (!d.empty() && d.back() != '/') d += '/';
    return p.rfind(d, 0) == 0;
}

}  // namespace

DesktopEntries::DesktopEntries(desktop::HostMessenger& messenger, AppIcon icons, std::string marketId)
    : messenger_(messenger),
      marketId_(std::move(marketId)),
      removal_(std::make_unique<AppRemoval>(messenger)),
      icons_(std::move(icons)) {
    // Watching starts before the first read, so a file that changes during that read still causes
    // another one.
    watchFolders();
    entriesChanged();
}

DesktopEntries::~DesktopEntries() {
    // Set before the wait, so that scan() stops after the drawing in hand instead of going through
    // all of them. The timer and the monitors carry a bare pointer to this object and have to be
    // detached before it goes.
    stopping_ = true;
    worker_.waitForIdle();
    if (settleTimer_) g_source_remove(settleTimer_);
    for (GFileMonitor* m : monitors_) {
        g_signal_handlers_disconnect_by_data(m, this);
        g_file_monitor_cancel(m);
        g_object_unref(m);
    }
}

int DesktopEntries::typeFor(const char* categories) {
    if (!categories) return kOther;
    std::vector<std::string> names;
    std::string rest = categories;
    for (size_t at; (at = rest.find(';')) != std::string::npos; rest.erase(0, at + 1))
        names.push_back(rest.substr(0, at));
    names.push_back(rest);
    // Whole names are compared, so "AudioVideo" does not match "Audio". The order of the tests
    // decides: "AudioVideo;Audio;Player;" gives kAudio, while "AudioVideo;Player;" reaches the
    // third test and gives kVideo.
    auto has = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    if (has("Video") || has("TV")) return kVideo;
    if (has("Audio") || has("Music")) return kAudio;
    if (has("AudioVideo")) return kVideo;
    if (has("Game")) return kGame;
    if (has("Network")) return kNetwork;
    return kOther;
}

// ---- the worker ----

void DesktopEntries::entriesChanged() {
    // One read covers every change asked for before it starts.
    if (rescanAsked_.exchange(true)) return;
    worker_.post([this] { scan(); });
}

void DesktopEntries::scan() {
    // Cleared before the folders are read: a change that comes in during the read can then post
    // another scan. Cleared at the end, that change would be lost.
    rescanAsked_ = false;
    const IconTheme theme = IconTheme::read();
    std::vector<DesktopEntryFile> files = DesktopEntryFiles::readAll(DesktopEntryFiles::folders());
    Scanned result;
    std::vector<std::pair<size_t, std::string>> toDraw;  // (index in apps, SVG)
    for (const DesktopEntryFile& file : files) {
        GAppInfo* info = file.info ? G_APP_INFO(file.info) : nullptr;
        if (!info || file.hidden || !g_app_info_should_show(info) || isLauncherItself(file.id)) continue;
        desktop::BoxApp app;
        app.pkgName = file.id;
        app.className = file.id;
        const char* name = g_app_info_get_name(info);
        app.label = name ? name : file.id;
        const std::string source = AppIcon::sourceFor(g_app_info_get_icon(info), theme);
        app.iconPath = icons_.cachedPng(source);
        app.type = typeFor(g_desktop_app_info_get_categories(file.info));
        char* version = g_desktop_app_info_get_string(file.info, "X-AppVersion");
        if (version) app.verName = version;
        g_free(version);
        Facts facts;
        facts.path = file.path;
        char* flatpak = g_desktop_app_info_get_string(file.info, "X-Flatpak");
        if (flatpak) facts.flatpakId = flatpak;
        g_free(flatpak);
        facts.dbusActivatable = g_desktop_app_info_get_boolean(file.info, "DBusActivatable");
        result.facts[file.id] = facts;
        result.buttonEntries.push_back(ButtonApps::entryOf(file.id, file.info));
        // Noted before the push_back, while size() is still the index this app is about to get.
        if (icons_.needsDrawing(source)) toDraw.emplace_back(result.apps.size(), source);
        result.apps.push_back(std::move(app));
    }
    // This also releases the entries skipped above. What is needed later was copied out as
    // strings; open() loads the file again from its path.
    DesktopEntryFiles::release(files);
    const std::vector<size_t> order = GridOrder::order(result.apps);
    // The inverse of order, to find a record again after sorting. With order {2, 0, 1}, position
    // becomes {1, 2, 0}: a drawing noted for index 2 belongs to sorted record 0.
    std::vector<size_t> position(order.size());
    std::vector<desktop::BoxApp> sorted;
    sorted.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        position[order[i]] = i;
        sorted.push_back(std::move(result.apps[order[i]]));
    }
    result.apps = std::move(sorted);
    publish(result);

    // The drawings, each within its budget; a newer read takes over the rest.
    bool drew = false;
    for (const auto& [index, svg] : toDraw) {
        if (stopping_ || rescanAsked_) break;
        const std::string png = icons_.draw(svg);
        if (png.empty()) continue;
        result.apps[position[index]].iconPath = png;
        drew = true;
    }
    // Drawings finished before a newer read broke the loop are still handed over.
    if (drew && !stopping_) publish(result);
}

void DesktopEntries::publish(const Scanned& result) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A copy, since scan() goes on filling icon paths into its own result. A list not yet taken is
    // replaced; apply() compares whole lists, so the skipped one is not needed.
    fresh_ = result;
    published_.notify_all();
}

// ---- the UI thread ----

bool DesktopEntries::takeFresh(bool waitForFirst) {
    std::optional<Scanned> fresh;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Only the time before the first list can block here. If the wait runs out, fresh_ is
        // still empty and the caller gets false.
        if (waitForFirst && !haveList_) {
            published_.wait_for(lock, std::chrono::milliseconds(kFirstListWaitMs), [&] { return fresh_.has_value(); });
        }
        // The swap empties fresh_, so each list is applied once, and apply() runs without holding
        // the lock the worker needs for publishing.
        fresh.swap(fresh_);
    }
    if (!fresh) return false;
    apply(std::move(*fresh));
    return true;
}

void DesktopEntries::pump() { takeFresh(false); }

void DesktopEntries::nameMarket(std::vector<desktop::BoxApp>& apps) const {
    // The name is worked out anew from className, which stays the id, so an entry that is no
    // longer the market gets its own id back.
    for (desktop::BoxApp& app : apps)
        app.pkgName = !marketId_.empty() && app.className == marketId_ ? kMarketPackage : app.className;
}

void DesktopEntries::setMarket(const std::string& id) {
    marketId_ = id;
    nameMarket(known_);
}

const std::vector<ButtonApps::Entry>& DesktopEntries::buttonEntries() {
    takeFresh(true);
    return buttonEntries_;
}

void DesktopEntries::apply(Scanned fresh) {
    facts_ = std::move(fresh.facts);
    buttonEntries_ = std::move(fresh.buttonEntries);
    // Must come before the comparison: the worker's list has the plain id as package name, and the
    // market entry would otherwise look edited at every read.
    nameMarket(fresh.apps);
    if (!haveList_) {
        haveList_ = true;
        known_ = std::move(fresh.apps);
        // Nobody has seen a list yet: nothing to report.
        if (!answeredEmpty_) return;
        // substr(1) drops the reply's opening brace, so that its members continue the object begun
        // here. known_ and haveList_ are set by now, so the reply holds the new list and does not
        // wait.
        messenger_.send("{\"module\":\"app\",\"action\":\"updateAppList\"," + appListReply().substr(1));
        return;
    }
    // Keyed by className, so a change of package name is not taken for one app gone and another
    // added. The pointers into known_ hold only until it is replaced below, which is why the
    // messages are built first.
    std::map<std::string, const desktop::BoxApp*> before, after;
    for (const auto& app : known_) before[app.className] = &app;
    for (const auto& app : fresh.apps) after[app.className] = &app;
    std::vector<std::string> messages;
    bool edited = false;
    for (const auto& [id, app] : before) {
        auto found = after.find(id);
        if (found == after.end()) {
            messages.push_back(desktop::BoxJson::message("app", "onAppDelete", [&](desktop::BoxJson::Writer& w) {
                desktop::BoxJson::writeAppMembers(w, *app);
            }));
        } else if (!sameAsShown(*app, *found->second)) {
            edited = true;
        }
    }
    for (const auto& [id, app] : after) {
        if (before.count(id)) continue;
        messages.push_back(desktop::BoxJson::message(
            "app", "onAppAdd", [&](desktop::BoxJson::Writer& w) { desktop::BoxJson::writeAppMembers(w, *app); }));
    }
    known_ = std::move(fresh.apps);
    // Built after known_ is replaced, because appListReply() writes known_.
    if (edited) messages.push_back("{\"module\":\"app\",\"action\":\"updateAppList\"," + appListReply().substr(1));
    for (auto& message : messages) messenger_.send(std::move(message));
}

// The reference shows the current list; taking a newer one or removing an app changes what it
// refers to.
const std::vector<desktop::BoxApp>& DesktopEntries::apps() {
    takeFresh(true);
    return known_;
}

std::string DesktopEntries::appListReply() {
    // The flag makes apply() send the first list on its own once it arrives, since this caller got
    // an empty one.
    if (!haveList_ && !takeFresh(true)) answeredEmpty_ = true;
    return desktop::BoxJson::listReply([this](desktop::BoxJson::Writer& w) {
        for (const desktop::BoxApp& app : known_) desktop::BoxJson::writeApp(w, app, false);
    });
}

bool DesktopEntries::isInstalled(const std::string& pkgName) {
    const auto& list = apps();
    // The market entry is found here under kMarketPackage, not under its own id.
    return std::any_of(list.begin(), list.end(), [&](const desktop::BoxApp& a) { return a.pkgName == pkgName; });
}

std::string DesktopEntries::idFor(const std::string& pkgName) const {
    return pkgName == kMarketPackage && !marketId_.empty() ? marketId_ : pkgName;
}

// The pointer leads into facts_ and is valid until the next list is applied or the entry is
// erased.
const DesktopEntries::Facts* DesktopEntries::factsFor(const std::string& id) const {
    auto it = facts_.find(id);
    return it == facts_.end() ? nullptr : &it->second;
}

bool DesktopEntries::open(const std::string& pkgName) {
    // Called for its effect: it takes the latest list, or waits for the first, before facts_ is
    // searched.
    apps();
    const std::string id = idFor(pkgName);
    const Facts* facts = factsFor(id);
    // The file is read again, so the launch follows what it says now; a file that has gone or no
    // longer parses gives null and ends in the warning.
    GDesktopAppInfo* info = facts ? DesktopEntryFiles::load(facts->path) : nullptr;
    if (!info) {
        LUMO_LOGW("system host: openApp: no desktop entry \"%s\"", id.c_str());
        return false;
    }
    bool ok = true;
    // Only spawn() decides the result; after an activation through D-Bus, open() returns true as
    // soon as it was asked for.
    if (facts->dbusActivatable)
        AppActivation::start(id, info, facts->path);
    else
        ok = AppActivation::spawn(id, info, facts->path);
    g_object_unref(info);
    return ok;
}

bool DesktopEntries::remove(const std::string& pkgName) {
    apps();
    const std::string id = idFor(pkgName);
    const Facts* facts = factsFor(id);
    if (!facts) {
        LUMO_LOGW("system host: deleteApp: no desktop entry \"%s\"", id.c_str());
        return false;
    }
    const std::string userApps = std::string(g_get_user_data_dir()) + "/applications";
    // Only an entry file in the viewer's own applications folder is deleted directly.
    if (!isInside(facts->path, userApps)) {
        // Flatpak's, the system's: the removal reaches the launcher when the entry goes.
        return removal_->removeInstalled(pkgName, id, facts->path, facts->flatpakId);
    }
    std::error_code ec;
    // fs::remove returns false without an error when the file is already gone, so that case is
    // reported as failed too.
    if (!fs::remove(facts->path, ec) || ec) {
        LUMO_LOGW("system host: deleteApp: cannot remove %s: %s", facts->path.c_str(), ec.message().c_str());
        removal_->report(pkgName, AppRemoval::kFailed);
        return false;
    }
    auto it = std::find_if(known_.begin(), known_.end(), [&](const desktop::BoxApp& a) { return a.className == id; });
    desktop::BoxApp removed;
    removed.pkgName = pkgName;
    removed.className = id;
    if (it != known_.end()) {
        removed = *it;
        // Taken out of known_ at once, so a later read without this entry does not report it as
        // deleted a second time.
        known_.erase(it);
    }
    // From here on, facts points to an erased element.
    facts_.erase(id);
    messenger_.send(desktop::BoxJson::message(
        "app", "onAppDelete", [&](desktop::BoxJson::Writer& w) { desktop::BoxJson::writeAppMembers(w, removed); }));
    return true;
}

bool DesktopEntries::sameAsShown(const desktop::BoxApp& a, const desktop::BoxApp& b) const {
    return a.pkgName == b.pkgName && a.label == b.label && a.iconPath == b.iconPath && a.type == b.type &&
           a.verName == b.verName;
}

// ---- watching the folders ----

void DesktopEntries::watchFolders() {
    for (const std::string& dir : DesktopEntryFiles::folders()) {
        GFile* file = g_file_new_for_path(dir.c_str());
        GFileMonitor* monitor = g_file_monitor_directory(file, G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr);
        g_object_unref(file);
        // A folder without a monitor is still read by each scan; its changes alone do not start
        // one.
        if (!monitor) continue;
        g_signal_connect(monitor, "changed", G_CALLBACK(onFolderChanged), this);
        monitors_.push_back(monitor);
    }
}

void DesktopEntries::onFolderChanged(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent, gpointer self) {
    auto* entries = static_cast<DesktopEntries*>(self);
    // A package installs many files at once: read once they have settled.
    if (entries->settleTimer_) return;
    // Later events do not push the timer back: events at 0, 40 and 100 ms lead to one read at 150
    // ms, and one at 160 ms starts a new timer.
    entries->settleTimer_ = g_timeout_add(kSettleMs, &onSettled, entries);
}

gboolean DesktopEntries::onSettled(gpointer self) {
    auto* entries = static_cast<DesktopEntries*>(self);
    // Returning G_SOURCE_REMOVE ends the source, so the id is forgotten first; the destructor
    // would otherwise remove a source that no longer exists.
    entries->settleTimer_ = 0;
    entries->entriesChanged();
    return G_SOURCE_REMOVE;
}

}  // namespace linux
