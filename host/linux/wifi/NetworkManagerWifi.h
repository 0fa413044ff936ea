#pragma once
// NetworkManagerWifi: the system host's Wi-Fi, driven through NetworkManager
// over D-Bus. It answers the "wifi" requests through WifiReplies, as the
// simulated box's radio does, and sends the same messages: "wifiStatusChanged" when
// the radio goes on or off, "wifiTitleChanged" when the status-bar title
// changes, and "getAccessPoints" with the list while the launcher tracks it
// (on every change, and after a scan every kScanSeconds).
//
// Threading: the UI thread never waits on the bus. Every D-Bus call
// (connecting, reading NetworkManager's state, switching the radio, joining,
// scanning, deleting a connection) runs on a worker thread of the object's
// own, in the order asked. NetworkManager's state is a snapshot (NmSnapshot)
// kept in memory: the requests are answered from it at once, and it is read
// again on the worker when NetworkManager signals a change (the signals are
// queued on a GLib main context of the object's own), after each step the
// launcher asked for, and when the status-bar title is asked for. pump()
// (every frame, on the thread that made the object) drains the signals and
// runs what the worker finished; messages go to the sink from inside pump()
// and from inside the requests. Before the first snapshot is in, Wi-Fi shows
// as off; a NetworkManager that stops answering leaves the last snapshot
// shown (its calls time out on the worker).
//
// Joining shows the list's states: CONNECTING, AUTHENTICATING, OBTAINING_IPADDR
// and CONNECTED as the device reports them, or FAILED. A connection made for
// a join that fails is deleted again, so the network stays unsaved and the
// launcher asks for the passphrase next time; one that succeeds replaces the
// network's older saved connections. Passphrases go to
// NetworkManager only and never into a log line.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "host/common/BoxWorker.h"
#include "host/linux/wifi/NmBus.h"
#include "host/linux/wifi/NmSavedConnections.h"
#include "host/linux/wifi/NmSnapshot.h"

namespace linux {

class NetworkManagerWifi {
public:
    using Sink = std::function<void(std::string json)>;
    static constexpr unsigned kScanSeconds = 10;
    // A scan makes NetworkManager signal each access point's every change;
    // the state is read again at most this often for them (a join's steps
    // and the launcher's own requests are read at once).
    static constexpr gint64 kRefreshMicros = 250000;
    // The radio's state codes, as getWifiStatus answers them.
    enum Status { Disabling = 0, Disabled = 1, Enabling = 2, Enabled = 3 };

    // `busAddress` empty: the system bus. `scanSeconds`: the rescan period
    // while the list is tracked (tests shorten it).
    NetworkManagerWifi(const std::string& busAddress, Sink sink, unsigned scanSeconds = kScanSeconds);
    ~NetworkManagerWifi();
    NetworkManagerWifi(const NetworkManagerWifi&) = delete;
    NetworkManagerWifi& operator=(const NetworkManagerWifi&) = delete;

    // Handles the signals, scan timers and finished calls that are due; never blocks.
    void pump();
    // True once the first snapshot is in (or NetworkManager was found missing).
    bool ready() const { return ready_; }
    // Before a headless frame (simulated time): waits, at most `seconds` of
    // wall time and only the first time, until the first state is in and
    // reported, so a scripted run sees it however fast it starts.
    void waitForFirstState(double seconds);
    // Until the worker has nothing left to do and pump() has run what it
    // finished (tests): blocks.
    void settle();

    int status();
    void open();
    void close();
    void setTracking(bool on);
    // connectDidozi: a saved network with its stored secrets, or an open one.
    void connectKnown(const std::string& ssid);
    // connectSecurity: `identity` and `password` may be absent (null).
    void connectWithCredentials(const std::string& ssid, const std::string* identity, const std::string* password);
    void forget(const std::string& ssid);

    // "Status_OFF", "Status_NoConnect", "Status_ETHERNET" or "Status_RSSI_1".."3".
    std::string title();
    std::string accessPointsReply();  // {"data":{"list":[...]}}
    std::string detailReply(const std::string& ssid);
    // CONNECTED, DISCONNECTED, a join step or FAILED.
    std::string stateOf(const std::string& ssid);
    // "available", "noDevice" (NetworkManager has no Wi-Fi device) or
    // "noService" (no NetworkManager answers); "available" until known.
    std::string availability() const;

private:
    static void onSignal(GDBusConnection*, const gchar* sender, const gchar* path, const gchar* iface,
                         const gchar* member, GVariant* args, gpointer self);
    static gboolean onScanTimer(gpointer self);
    void handleSignal(const std::string& path, const std::string& iface, const std::string& member, GVariant* args);
    void deviceStateChanged(unsigned state, unsigned previous);
    // Reads the snapshot again on the worker; apply() takes it on the UI thread.
    void refresh();
    void apply(NmSnapshot s);
    // `job` runs on the worker; `done` (may be empty) on the UI thread in pump().
    void onWorker(std::function<void()> job);
    void later(std::function<void()> done);
    void connected(bool ok);
    bool radioOn() const;

    void beginJoin(const std::string& ssid);
    void failJoin(const std::string& ssid);
    void keepOnlyNewConnection();
    void deleteConnection(const std::string& path);
    void requestScan();
    void stopScanTimer();

    std::string titleOf(const NmSnapshot& s) const;
    std::string stateOf(const NmSnapshot& s, const std::string& ssid) const;
    std::string listJson(const NmSnapshot& s);  // the "list" array
    void sendScan(const NmSnapshot& s);
    void sendStatus(int status);
    void titleMayHaveChanged(const NmSnapshot& s);

    std::string busAddress_;
    GCancellable* cancel_ = nullptr;
    std::unique_ptr<NmBus> bus_;                 // made and used on the worker
    std::unique_ptr<NmSavedConnections> saved_;  // worker only
    NmSnapshot snapshot_;                        // UI thread: the last one read
    bool ready_ = false;
    bool waitedForFirstState_ = false;
    bool answeredEarly_ = false;  // a request was answered before the first snapshot
    bool refreshing_ = false;     // a read is queued on the worker
    bool refreshAgain_ = false;   // ...and another was asked for meanwhile
    bool scanDue_ = false;        // the next snapshot goes out as a scan result
    std::mutex doneMutex_;
    std::deque<std::function<void()>> done_;  // finished on the worker, for pump()
    Sink sink_;
    GMainContext* context_ = nullptr;
    guint subscription_ = 0;
    GSource* scanTimer_ = nullptr;
    unsigned scanSeconds_;

    bool tracking_ = false;
    bool dirty_ = false;        // a signal came; refresh() after the pump
    bool urgent_ = false;       // ...one that should not wait for kRefreshMicros
    gint64 lastRefresh_ = 0;    // g_get_monotonic_time() of the last refresh()
    bool lastEnabled_ = false;  // the radio state last reported
    std::string lastTitle_;
    std::string lastList_;                        // the list last sent while tracking
    std::string joining_;                         // the network asked for, until the device takes it up or fails
    std::string activating_;                      // the network the device was last seen activating
    std::string madeForJoin_;                     // a connection made by the join in progress...
    std::string madeForJoinSsid_;                 // ...and its network
    std::string wifiDevice_;                      // the device's object path, as last read
    std::string failed_;                          // the last network whose join failed
    std::unique_ptr<desktop::BoxWorker> worker_;  // last: it goes first
};

}  // namespace linux
