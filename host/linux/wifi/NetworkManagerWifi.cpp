/*
 * Keeps a picture of NetworkManager's Wi-Fi state in memory and turns launcher requests and D-Bus
 * signals into bus calls and messages. A request updates the join fields on the UI thread and
 * posts a job; the job makes its blocking calls and hands a closure to later(), which pump() runs
 * back on the UI thread. After a change the closure calls refresh(), whose job reads a new
 * snapshot for apply(), where status, title and list are compared with what was last sent. Signals
 * only mark the state dirty or fail a join. The first job makes bus_, so the other jobs depend on
 * running in posted order.
 */
#include "host/linux/wifi/NetworkManagerWifi.h"

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "host/common/WifiReplies.h"
#include "host/linux/wifi/NmJoinSettings.h"

namespace linux {

namespace {

// Absent text passes, since identity and password may be null. The length is handed to GLib, so a
// zero byte inside the text fails just as a malformed sequence does.
bool validText(const std::string* text) {
    return !text || g_utf8_validate(text->data(), static_cast<gssize>(text->size()), nullptr);
}

}  // namespace

// The first job is posted once the members are in place, because it fills bus_ and saved_ from the
// worker. The outcome comes back through connected(), in a later pump().
NetworkManagerWifi::NetworkManagerWifi(const std::string& busAddress, Sink sink, unsigned scanSeconds)
    : busAddress_(busAddress),
      cancel_(g_cancellable_new()),
      sink_(std::move(sink)),
      context_(g_main_context_new()),
      scanSeconds_(scanSeconds),
      worker_(std::make_unique<desktop::BoxWorker>()) {
    // The title of the still empty snapshot, which is also what an early title() call answers;
    // apply() then compares the first real snapshot with it.
    lastTitle_ = titleOf(snapshot_);
    onWorker([this] {
        bus_ = std::make_unique<NmBus>(busAddress_, cancel_);
        saved_ = std::make_unique<NmSavedConnections>(*bus_);
        const bool ok = bus_->connected();
        later([this, ok] { connected(ok); });
    });
}

NetworkManagerWifi::~NetworkManagerWifi() {
    // Calls under way on a bus that does not answer end now.
    g_cancellable_cancel(cancel_);
    // Everything below releases objects that the jobs use, so the worker has to go first.
    worker_.reset();
    stopScanTimer();
    // A non-zero subscription_ means connected(true) ran, so bus_ exists here. If the first job
    // never ran, bus_ is null and this line must not touch it.
    if (subscription_) g_dbus_connection_signal_unsubscribe(bus_->connection(), subscription_);
    // Signals already queued check their subscription first, so draining
    // the context now calls nothing of ours; it frees what they hold.
    while (g_main_context_iteration(context_, FALSE)) {}
    g_main_context_unref(context_);
    // saved_ was built on *bus_, so it is released before the bus.
    saved_.reset();
    bus_.reset();
    g_object_unref(cancel_);
}

void NetworkManagerWifi::settle() {
    // Each round can post new work: a finished call starts a refresh, and its snapshot may delete
    // a connection. The limit of 50 rounds makes this return even if signals keep coming.
    for (int round = 0; round < 50; ++round) {
        worker_->waitForIdle();
        bool more = false;
        {
            std::lock_guard<std::mutex> lock(doneMutex_);
            more = !done_.empty();
        }
        if (!more && !refreshing_ && !dirty_) return;
        pump();
        // pump() leaves a plain signal waiting until kRefreshMicros has passed; reading at once
        // here spares the caller that wait.
        if (dirty_) refresh();
    }
}

// Jobs take device paths and network names by value, because snapshot_ and the join fields belong
// to the UI thread and may have changed by the time a job runs.
void NetworkManagerWifi::onWorker(std::function<void()> job) { worker_->post(std::move(job)); }

void NetworkManagerWifi::later(std::function<void()> done) {
    std::lock_guard<std::mutex> lock(doneMutex_);
    done_.push_back(std::move(done));
}

void NetworkManagerWifi::connected(bool ok) {
    if (!ok) {
        // No bus: off for good, with a wired link read from the kernel.
        refresh();
        return;
    }
    // Signals are delivered on the main context that is the thread's
    // default at subscription time: ours, drained by pump().
    g_main_context_push_thread_default(context_);
    // Interface, member, path and first argument are left null, so signals from all of
    // NetworkManager's objects arrive and handleSignal() sorts them.
    subscription_ = g_dbus_connection_signal_subscribe(bus_->connection(), NmBus::kService, nullptr, nullptr, nullptr,
                                                       nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &onSignal, this, nullptr);
    g_main_context_pop_thread_default(context_);
    // Read after subscribing, not before: a change that falls between the two steps is then either
    // in the snapshot or signalled.
    refresh();
}

// ---- signals, timers, finished calls ----

void NetworkManagerWifi::pump() {
    // Bounded, so a burst of signals cannot hold up a frame for long.
    for (int i = 0; i < 64 && g_main_context_iteration(context_, FALSE); ++i) {}
    // The closures are swapped out under the lock and run without it, so the worker can go on
    // queueing while they run. What it adds meanwhile waits for the next pump().
    std::deque<std::function<void()>> finished;
    {
        std::lock_guard<std::mutex> lock(doneMutex_);
        finished.swap(done_);
    }
    for (auto& done : finished) done();
    // With the last read at 0 ms, a plain signal at 100 ms is served by the first pump() at or
    // after 250 ms, together with others that came in between. A device state change sets urgent_
    // and is read in the same pump().
    const bool due = g_get_monotonic_time() - lastRefresh_ >= kRefreshMicros;
    if (dirty_ && (urgent_ || due)) refresh();
}

void NetworkManagerWifi::onSignal(GDBusConnection*, const gchar*, const gchar* path, const gchar* iface,
                                  const gchar* member, GVariant* args, gpointer self) {
    static_cast<NetworkManagerWifi*>(self)->handleSignal(path, iface, member, args);
}

void NetworkManagerWifi::handleSignal(const std::string& path, const std::string& iface, const std::string& member,
                                      GVariant* args) {
    dirty_ = true;
    if ((path == NmBus::kSettingsPath || iface == NmBus::kConnectionIface) && saved_) saved_->invalidate();
    // Only the Wi-Fi device counts, so a wired link going down cannot fail a join. The type is
    // checked first because g_variant_get() requires the arguments to match its format.
    if (iface == NmBus::kDeviceIface && member == "StateChanged" && path == wifiDevice_ &&
        g_variant_is_of_type(args, G_VARIANT_TYPE("(uuu)"))) {
        guint32 state = 0, previous = 0, reason = 0;
        g_variant_get(args, "(uuu)", &state, &previous, &reason);
        urgent_ = true;
        deviceStateChanged(state, previous);
    }
}

// Failures show in the device's state changes only, and only for a moment
// (FAILED, then DISCONNECTED), so they are caught as they come.
void NetworkManagerWifi::deviceStateChanged(unsigned state, unsigned previous) {
    // activating_ is what the device was last seen working on. joining_ stands in when the device
    // fails before any snapshot has shown it activating; with both empty, failJoin() does nothing.
    const std::string ssid = activating_.empty() ? joining_ : activating_;
    if (state == NmDeviceFailed) {
        failJoin(ssid);
    } else if (state == NmDeviceDisconnected && isActivating(previous)) {
        failJoin(ssid);
    }
}

gboolean NetworkManagerWifi::onScanTimer(gpointer self) {
    auto* wifi = static_cast<NetworkManagerWifi*>(self);
    // The scan request is queued ahead of the read. scanDue_ makes the next snapshot go out even
    // if the list is unchanged, so the launcher hears from each period.
    wifi->requestScan();
    wifi->scanDue_ = true;
    wifi->refresh();
    return G_SOURCE_CONTINUE;
}

void NetworkManagerWifi::refresh() {
    // Cleared before the read starts, so a signal that arrives while it is under way marks the
    // state dirty again and is not lost.
    dirty_ = false;
    urgent_ = false;
    lastRefresh_ = g_get_monotonic_time();
    // One read at a time: three calls during a read lead to a single further read once it has been
    // applied.
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    refreshing_ = true;
    onWorker([this] {
        NmSnapshot s = readSnapshot(*bus_, saved_.get());
        // Logged only with a working bus; a failed connection was already logged when NmBus was
        // made.
        if (bus_->connected() && !s.reachable) LUMO_LOGW("wifi: NetworkManager does not answer; Wi-Fi shows as off");
        later([this, s = std::move(s)]() mutable {
            // Reset before apply(), because the sink may call back into title(), which has to be
            // able to start a read of its own.
            refreshing_ = false;
            apply(std::move(s));
            if (refreshAgain_) {
                refreshAgain_ = false;
                refresh();
            }
        });
    });
}

// Taken by value because the join requests pass snapshot_ itself, to send out a changed joining_
// or failed_ without a new read. Pointers into the old snapshot_ are invalid after this call.
void NetworkManagerWifi::apply(NmSnapshot s) {
    snapshot_ = std::move(s);
    const NmSnapshot& now = snapshot_;
    // If status() already answered Disabled and the radio proves to be on, lastEnabled_ is still
    // false and the Enabled message goes out below. If nobody asked, the first snapshot becomes
    // the baseline and no status message is sent.
    if (!ready_ && !answeredEarly_) {
        // Nobody has been told anything yet: the first snapshot is the start.
        lastEnabled_ = now.wifiEnabled;
        lastTitle_ = titleOf(now);
    }
    ready_ = true;
    wifiDevice_ = now.wifiDevice;
    if (now.wifiEnabled != lastEnabled_) {
        lastEnabled_ = now.wifiEnabled;
        sendStatus(now.wifiEnabled ? Enabled : Disabled);
    }
    if (!now.wifiEnabled) {
        joining_.clear();
        activating_.clear();
    } else if (!now.activeSsid.empty() && isActivating(now.deviceState)) {
        activating_ = now.activeSsid;
        if (joining_ == now.activeSsid) joining_.clear();
    } else if (!now.activeSsid.empty() && now.deviceState == NmDeviceActivated) {
        // While the box is still on network A and a join to B has been asked for, activeSsid is A:
        // joining_ keeps B, and only a snapshot that shows B active clears it.
        if (activating_ == now.activeSsid || joining_ == now.activeSsid)
            LUMO_LOGI("wifi: joined \"%s\"", now.activeSsid.c_str());
        if (joining_ == now.activeSsid) joining_.clear();
        if (failed_ == now.activeSsid) failed_.clear();
        if (madeForJoinSsid_ == now.activeSsid) keepOnlyNewConnection();
        activating_.clear();
    }
    titleMayHaveChanged(now);
    // Compared only after the join fields are updated, since the list's states depend on them.
    if (tracking_ && (scanDue_ || listJson(now) != lastList_)) sendScan(now);
    scanDue_ = false;
}

void NetworkManagerWifi::requestScan() {
    if (wifiDevice_.empty() || !radioOn()) return;
    const std::string device = wifiDevice_;
    // NetworkManager refuses scans asked for too soon after the last one.
    onWorker([this, device] {
        // The null builder gives an empty options dictionary. The last argument keeps a refusal
        // out of the log.
        bus_->call(device, NmBus::kWirelessIface, "RequestScan", g_variant_new("(a{sv})", nullptr), nullptr, true);
    });
}

void NetworkManagerWifi::stopScanTimer() {
    if (!scanTimer_) return;
    g_source_destroy(scanTimer_);
    g_source_unref(scanTimer_);
    scanTimer_ = nullptr;
}

// ---- radio on and off ----

bool NetworkManagerWifi::radioOn() const { return snapshot_.wifiEnabled; }

int NetworkManagerWifi::status() {
    // From here on the caller holds an answer that the first snapshot may contradict, so apply()
    // must report the difference.
    if (!ready_) answeredEarly_ = true;
    return radioOn() ? Enabled : Disabled;
}

void NetworkManagerWifi::open() {
    if (radioOn()) {
        sendStatus(Enabled);
        return;
    }
    onWorker([this] {
        const bool ok = bus_->setProperty(NmBus::kManagerPath, NmBus::kManagerIface, "WirelessEnabled",
                                          g_variant_new_boolean(TRUE));
        // "Enabled" follows from the snapshot once NetworkManager reports the radio on.
        later([this, ok] {
            sendStatus(ok ? Enabling : Disabled);
            if (ok) refresh();
        });
    });
}

void NetworkManagerWifi::close() {
    onWorker([this] {
        const bool ok = bus_->setProperty(NmBus::kManagerPath, NmBus::kManagerIface, "WirelessEnabled",
                                          g_variant_new_boolean(FALSE));
        later([this, ok] {
            if (!ok) {
                // The switch was refused, so the launcher is told the last known state again.
                sendStatus(radioOn() ? Enabled : Disabled);
                return;
            }
            joining_.clear();
            activating_.clear();
            // Set before the refresh, so that a snapshot with the radio off does not send Disabled
            // a second time.
            lastEnabled_ = false;
            sendStatus(Disabled);
            refresh();
        });
    });
}

void NetworkManagerWifi::setTracking(bool on) {
    tracking_ = on;
    // Stopped in either case, so turning tracking on twice still leaves one timer.
    stopScanTimer();
    if (!on) return;
    requestScan();
    // What is known goes out at once; the scan's result follows.
    sendScan(snapshot_);
    scanDue_ = true;
    refresh();
    scanTimer_ = g_timeout_source_new_seconds(scanSeconds_);
    g_source_set_callback(scanTimer_, &onScanTimer, this, nullptr);
    // Attached to the object's own context, so the timer fires inside pump(), on the UI thread.
    g_source_attach(scanTimer_, context_);
}

// ---- joining ----

void NetworkManagerWifi::beginJoin(const std::string& ssid) {
    LUMO_LOGI("wifi: joining \"%s\"", ssid.c_str());
    joining_ = ssid;
    if (failed_ == ssid) failed_.clear();
    // A connection made by an earlier join is no longer tied to this one, so a failure now cannot
    // delete it.
    madeForJoin_.clear();
    madeForJoinSsid_.clear();
}

void NetworkManagerWifi::failJoin(const std::string& ssid) {
    if (ssid.empty()) return;
    LUMO_LOGI("wifi: joining \"%s\" failed", ssid.c_str());
    failed_ = ssid;
    if (joining_ == ssid) joining_.clear();
    activating_.clear();
    if (madeForJoinSsid_ == ssid && !madeForJoin_.empty()) {
        deleteConnection(madeForJoin_);
        madeForJoin_.clear();
        madeForJoinSsid_.clear();
    }
    // Nothing is sent from here. The flags make the next check in pump() read again, and apply()
    // then reports FAILED; callers that want it shown at once call apply() themselves.
    dirty_ = true;
    urgent_ = true;
}

// A join with new credentials succeeded: they replace the ones saved for the
// network before (kept until now, in case the new ones failed).
void NetworkManagerWifi::keepOnlyNewConnection() {
    // With /3 and /7 both saved for the network and /7 made by this join, /3 is deleted and /7
    // stays. Deletions are only posted, so the list does not change during the loop.
    for (const auto& s : snapshot_.saved) {
        if (s.ssid == madeForJoinSsid_ && s.path != madeForJoin_) deleteConnection(s.path);
    }
    madeForJoin_.clear();
    madeForJoinSsid_.clear();
}

void NetworkManagerWifi::deleteConnection(const std::string& path) {
    onWorker([this, path] {
        bus_->call(path, NmBus::kConnectionIface, "Delete", nullptr);
        saved_->invalidate();
    });
}

void NetworkManagerWifi::connectKnown(const std::string& ssid) {
    const NmSnapshot& s = snapshot_;
    const NmAccessPoint* ap = s.find(ssid);
    if (!s.wifiEnabled || !ap) {
        LUMO_LOGW("wifi: connectDidozi: no network \"%s\" in range", ssid.c_str());
        return;
    }
    const NmSavedConnections::Saved* saved = s.savedFor(ssid);
    if (!saved && ap->security != SecurityOpen) {
        // Nothing to join a secured network with: the join fails at once.
        LUMO_LOGW("wifi: connectDidozi: \"%s\" needs credentials", ssid.c_str());
        failJoin(ssid);
        // No bus call is made, so the known snapshot is applied again to put FAILED in the list.
        apply(snapshot_);
        return;
    }
    beginJoin(ssid);
    // Copied now, because ap and saved point into snapshot_, which the apply() below replaces.
    const std::string device = s.wifiDevice, apPath = ap->path, connection = saved ? saved->path : "";
    const std::string ssidBytes = ap->ssidBytes;
    onWorker([this, ssid, device, apPath, connection, ssidBytes] {
        Variant reply =
            connection.empty()
                ? bus_->call(
                      NmBus::kManagerPath, NmBus::kManagerIface, "AddAndActivateConnection",
                      g_variant_new("(@a{sa{sv}}oo)", joinSettings(ssidBytes, ssid, SecurityOpen, nullptr, nullptr),
                                    device.c_str(), apPath.c_str()),
                      "(oo)")
                : bus_->call(NmBus::kManagerPath, NmBus::kManagerIface, "ActivateConnection",
                             g_variant_new("(ooo)", connection.c_str(), device.c_str(), apPath.c_str()), "(o)");
        // A reply means only that NetworkManager accepted the request. Whether the join works out
        // shows later, in the device's states.
        const bool ok = reply != nullptr;
        if (connection.empty()) saved_->invalidate();
        later([this, ssid, ok] {
            if (!ok) failJoin(ssid);
            refresh();
        });
    });
    apply(snapshot_);
}

void NetworkManagerWifi::connectWithCredentials(const std::string& ssid, const std::string* identity,
                                                const std::string* password) {
    const NmSnapshot& s = snapshot_;
    const NmAccessPoint* ap = s.find(ssid);
    if (!s.wifiEnabled || !ap) {
        LUMO_LOGW("wifi: connectSecurity: no network \"%s\" in range", ssid.c_str());
        return;
    }
    beginJoin(ssid);
    if (!validText(&ssid) || !validText(identity) || !validText(password)) {
        LUMO_LOGW("wifi: connectSecurity: the network name or a credential is not UTF-8 text");
        failJoin(ssid);
        apply(snapshot_);
        return;
    }
    // The settings (with the secret) are made here and go to NetworkManager only.
    GVariant* settings = g_variant_ref_sink(joinSettings(ap->ssidBytes, ssid, ap->security, identity, password));
    const std::string device = s.wifiDevice, apPath = ap->path;
    onWorker([this, ssid, device, apPath, settings] {
        Variant reply = bus_->call(NmBus::kManagerPath, NmBus::kManagerIface, "AddAndActivateConnection",
                                   g_variant_new("(@a{sa{sv}}oo)", settings, device.c_str(), apPath.c_str()), "(oo)");
        g_variant_unref(settings);
        saved_->invalidate();
        std::string made;
        if (reply) {
            const gchar* path = nullptr;
            // The first path in the reply is the new saved connection. It is borrowed from the
            // reply, hence the copy.
            g_variant_get_child(reply.get(), 0, "&o", &path);
            made = path;
        }
        const bool ok = reply != nullptr;
        later([this, ssid, ok, made] {
            if (!ok) {
                failJoin(ssid);
            } else {
                // Remembered for both outcomes: failJoin() deletes this connection, while apply()
                // keeps it and deletes the network's older ones.
                madeForJoin_ = made;
                madeForJoinSsid_ = ssid;
            }
            refresh();
        });
    });
    apply(snapshot_);
}

void NetworkManagerWifi::forget(const std::string& ssid) {
    bool found = false;
    for (const auto& s : snapshot_.saved) {
        if (s.ssid != ssid) continue;
        deleteConnection(s.path);
        found = true;
    }
    if (!found) {
        LUMO_LOGW("wifi: forget: \"%s\" is not a saved network", ssid.c_str());
        return;
    }
    if (joining_ == ssid) joining_.clear();
    LUMO_LOGI("wifi: forgot \"%s\"", ssid.c_str());
    // This read runs after the deletions posted above, even when another read is already under
    // way.
    refresh();
}

// ---- what the launcher reads ----

std::string NetworkManagerWifi::titleOf(const NmSnapshot& s) const {
    if (s.wifiEnabled && s.deviceState == NmDeviceActivated) {
        // Level 2 gives "Status_RSSI_3". An active network missing from the list falls through to
        // the wired or unconnected title.
        if (const NmAccessPoint* ap = s.find(s.activeSsid)) return "Status_RSSI_" + std::to_string(ap->level() + 1);
    }
    if (s.ethernetUp) return "Status_ETHERNET";
    return s.wifiEnabled ? "Status_NoConnect" : "Status_OFF";
}

std::string NetworkManagerWifi::stateOf(const NmSnapshot& s, const std::string& ssid) const {
    if (!s.wifiEnabled) return "DISCONNECTED";
    // The device's own report comes before joining_ and failed_. When moving from A to B, A stays
    // CONNECTED while B already shows CONNECTING.
    if (ssid == s.activeSsid) {
        switch (s.deviceState) {
        case NmDeviceActivated: return "CONNECTED";
        case NmDevicePrepare: return "CONNECTING";
        case NmDeviceConfig:
        case NmDeviceNeedAuth: return "AUTHENTICATING";
        case NmDeviceIpConfig:
        case NmDeviceIpCheck:
        case NmDeviceSecondaries: return "OBTAINING_IPADDR";
        default: break;
        }
    }
    if (ssid == joining_) return "CONNECTING";
    if (ssid == failed_) return "FAILED";
    return "DISCONNECTED";
}

std::string NetworkManagerWifi::title() {
    // The status bar asks on each return to the foreground: read again, so
    // a change NetworkManager did not signal (a wired link without it)
    // follows as "wifiTitleChanged".
    if (ready_)
        refresh();
    else
        answeredEarly_ = true;
    // This is the title known so far, not the result of the read just queued.
    return titleOf(snapshot_);
}

std::string NetworkManagerWifi::stateOf(const std::string& ssid) { return stateOf(snapshot_, ssid); }

std::string NetworkManagerWifi::availability() const {
    if (!ready_) return "available";
    if (!snapshot_.reachable) return "noService";
    return snapshot_.wifiDevice.empty() ? "noDevice" : "available";
}

// States come from joining_ and failed_ as well as from the snapshot, so the text can change while
// the snapshot does not. That is how a join's first step reaches the launcher.
std::string NetworkManagerWifi::listJson(const NmSnapshot& s) {
    std::vector<desktop::WifiListEntry> entries;
    for (const NmAccessPoint& p : s.accessPoints) {
        entries.push_back(
            {p.ssid, p.level(), stateOf(s, p.ssid), p.security != SecurityOpen, s.networkIdOf(p.ssid), p.strength});
    }
    desktop::WifiReplies::order(entries, s.activeSsid);
    return desktop::WifiReplies::list(entries);
}

std::string NetworkManagerWifi::accessPointsReply() {
    if (!ready_) answeredEarly_ = true;
    return desktop::WifiReplies::accessPointsReply(listJson(snapshot_));
}

std::string NetworkManagerWifi::detailReply(const std::string& ssid) {
    const NmSnapshot& s = snapshot_;
    const NmAccessPoint* ap = s.find(ssid);
    if (!ap) return desktop::WifiReplies::detailReply(nullptr);
    const bool connected = s.deviceState == NmDeviceActivated && s.activeSsid == ssid;
    // Addresses belong to the active connection, so any other network gets empty ones.
    const NmIp4Details ip4 = connected ? s.ip4 : NmIp4Details{};
    desktop::WifiDetail d;
    d.title = ap->ssid;
    d.security = ap->security;
    // The title describes the whole box, not the network asked about.
    d.wifiStatus = titleOf(s);
    d.detailState = stateOf(s, ssid);
    d.ip = ip4.ip;
    d.mask = ip4.mask;
    d.dns = ip4.dns;
    d.gateway = ip4.gateway;
    return desktop::WifiReplies::detailReply(&d);
}

// ---- messages ----

void NetworkManagerWifi::sendScan(const NmSnapshot& s) {
    // Stored before sending, so a request made from inside the sink already sees this list as the
    // last one.
    lastList_ = listJson(s);
    if (!sink_) return;
    sink_(desktop::WifiReplies::accessPointsMessage(lastList_));
}

void NetworkManagerWifi::sendStatus(int code) {
    if (sink_) sink_(desktop::WifiReplies::statusMessage(code));
}

void NetworkManagerWifi::titleMayHaveChanged(const NmSnapshot& s) {
    std::string now = titleOf(s);
    if (now == lastTitle_) return;
    lastTitle_ = now;
    if (sink_) sink_(desktop::WifiReplies::titleMessage(now));
}

void NetworkManagerWifi::waitForFirstState(double seconds) {
    if (waitedForFirstState_) return;
    // Set before waiting, so a wait that times out is not repeated on the next frame.
    waitedForFirstState_ = true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ready() && std::chrono::steady_clock::now() < end) {
        while (g_main_context_iteration(nullptr, FALSE)) {}
        pump();
        if (!ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace linux
