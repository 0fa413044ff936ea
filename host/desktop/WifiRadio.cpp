/*
 * Simulates a Wi-Fi radio as a small state machine driven by timers on the box. Requests change
 * box_.state and the active_, joining_ and failed_ names, and the launcher is then told through
 * the messenger. Delayed steps carry the generation number current when they were scheduled and do
 * nothing once the counter has moved on, which is how a newer join, a close or a forget cancels
 * them. State is changed before the scan and title messages go out, because their text is computed
 * from it at that moment.
 */
#include "host/desktop/WifiRadio.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "host/common/WifiReplies.h"

namespace desktop {

// The last network counts as joined at once, without join steps, if the radio is on and the
// network is both in range and saved. Setting lastTitle_ directly means that no title message is
// sent for the starting state.
WifiRadio::WifiRadio(BoxContext& box) : box_(box) {
    const std::string& last = box_.state.connectedSsid;
    if (box_.state.wifiEnabled && find(last) && box_.state.findSaved(last)) active_ = last;
    lastTitle_ = title();
}

// Returns a pointer into the box's network list, or null when no network has that name; it must
// not be kept across a change to that list.
const BoxNetwork* WifiRadio::find(const std::string& ssid) const {
    for (const BoxNetwork& n : box_.config.networks) {
        if (n.ssid == ssid) return &n;
    }
    return nullptr;
}

// ---- radio on and off ----

void WifiRadio::open() {
    if (box_.state.wifiEnabled) {
        sendStatus(Enabled);
        return;
    }
    // The new setting is stored at once, so status() already answers Enabled while the Enabled
    // message follows one step later.
    box_.state.wifiEnabled = true;
    box_.persist();
    sendStatus(Enabling);
    unsigned generation = ++joinGeneration_;
    box_.later(kStepSeconds, [this, generation] {
        // A close() during the step has raised the counter, so a late Enabled cannot follow its
        // Disabled message.
        if (generation != joinGeneration_) return;
        sendStatus(Enabled);
        titleMayHaveChanged();
        scanSoon();
        // Like a real box, rejoin the network that was joined last.
        const std::string& last = box_.state.connectedSsid;
        if (const SavedNetwork* saved = box_.state.findSaved(last)) {
            if (const BoxNetwork* n = find(last)) {
                // The null digest leaves the stored passphrase as it is. If the network's password
                // no longer matches it, the join still runs and ends in FAILED.
                join(last, n->security == 0 || saved->passphrase.matches(n->password), nullptr);
            }
        }
    });
}

// Leaves connectedSsid in the state, which is what lets a later open() rejoin the same network.
// With the radio off the access point list is empty, so the closing scan clears the launcher's
// list.
void WifiRadio::close() {
    ++joinGeneration_;  // drops pending steps
    joining_.clear();
    active_.clear();
    if (box_.state.wifiEnabled) {
        box_.state.wifiEnabled = false;
        box_.persist();
    }
    sendStatus(Disabled);
    titleMayHaveChanged();
    scanSoon();
}

void WifiRadio::setTracking(bool on) {
    tracking_ = on;
    // Raised on every call, so switching tracking on twice leaves one chain of scans running, not
    // two.
    unsigned generation = ++trackGeneration_;
    if (!on) return;
    sendScan();
    scheduleScan(generation);
}

// Each scan schedules the next one under the same generation, until setTracking changes it.
void WifiRadio::scheduleScan(unsigned generation) {
    box_.later(kScanSeconds, [this, generation] {
        if (generation != trackGeneration_ || !tracking_) return;
        sendScan();
        scheduleScan(generation);
    });
}

// ---- joining ----

void WifiRadio::connectKnown(const std::string& ssid) {
    const BoxNetwork* n = find(ssid);
    if (!n) {
        LUMO_LOGW("box: connectDidozi: no network \"%s\" in range", ssid.c_str());
        return;
    }
    const SavedNetwork* saved = box_.state.findSaved(ssid);
    // A protected network that is not saved is still joined, with ok false, so the launcher sees
    // the attempt fail and not silence.
    bool ok = n->security == 0 || (saved && saved->passphrase.matches(n->password));
    join(ssid, ok, nullptr);
}

void WifiRadio::connectWithCredentials(const std::string& ssid, const std::string* identity,
                                       const std::string* password) {
    const BoxNetwork* n = find(ssid);
    if (!n) {
        LUMO_LOGW("box: connectSecurity: no network \"%s\" in range", ssid.c_str());
        return;
    }
    const std::string given = password ? *password : "";
    bool ok = n->security == 0 || given == n->password;
    // An EAP network with an identity of its own needs both to match, and an absent identity
    // fails. Where the network has none, the password alone decides.
    if (n->security == static_cast<int>(WifiSecurity::Eap) && !n->identity.empty()) {
        ok = ok && identity && *identity == n->identity;
    }
    // Made before the outcome is known, but stored by finishJoin only if the join succeeds, so a
    // wrong passphrase never replaces a saved one.
    PasswordDigest digest;
    if (n->security != 0) digest = PasswordDigest::make(given);
    join(ssid, ok, &digest);
}

// Schedules the whole sequence up front. With steps of 0.5 s, CONNECTING shows at 0 and
// AUTHENTICATING at 0.5; wrong credentials then give FAILED at 1.0, while right ones give
// OBTAINING_IPADDR at 1.0 and CONNECTED at 1.5.
void WifiRadio::join(const std::string& ssid, bool credentialsOk, const PasswordDigest* toSave) {
    if (!box_.state.wifiEnabled) {
        LUMO_LOGW("box: cannot join \"%s\" while Wi-Fi is off", ssid.c_str());
        return;
    }
    LUMO_LOGI("box: joining \"%s\"", ssid.c_str());
    unsigned generation = ++joinGeneration_;
    // The current network is dropped before the outcome is known and is not restored if the new
    // join fails.
    disconnectActive();
    joining_ = ssid;
    // Without this, a retry that is cancelled midway would show the old FAILED again.
    if (failed_ == ssid) failed_.clear();
    // Copied because toSave may point to a caller's local, which is gone when the last step runs.
    PasswordDigest saved = toSave ? *toSave : PasswordDigest{};
    joinStep(generation, "CONNECTING");
    box_.later(kStepSeconds, [this, generation] { joinStep(generation, "AUTHENTICATING"); });
    if (!credentialsOk) {
        box_.later(2 * kStepSeconds, [this, generation] { finishJoin(generation, false, {}); });
        return;
    }
    box_.later(2 * kStepSeconds, [this, generation] { joinStep(generation, "OBTAINING_IPADDR"); });
    box_.later(3 * kStepSeconds, [this, generation, saved] { finishJoin(generation, true, saved); });
}

void WifiRadio::joinStep(unsigned generation, const std::string& state) {
    if (generation != joinGeneration_) return;
    joinState_ = state;
    scanSoon();
}

void WifiRadio::finishJoin(unsigned generation, bool ok, PasswordDigest toSave) {
    if (generation != joinGeneration_) return;
    // The name is copied out first, since joining_ is cleared before active_ or failed_ takes it;
    // a network is never both joining and joined.
    std::string ssid = joining_;
    joining_.clear();
    if (ok) {
        active_ = ssid;
        remember(ssid, toSave.empty() ? nullptr : &toSave);
        LUMO_LOGI("box: joined \"%s\"", ssid.c_str());
    } else {
        failed_ = ssid;
        LUMO_LOGI("box: joining \"%s\" failed", ssid.c_str());
    }
    scanSoon();
    titleMayHaveChanged();
}

// connectedSsid stays untouched, so after a failed join the last network that was really joined is
// still the one to rejoin.
void WifiRadio::disconnectActive() {
    if (active_.empty()) return;
    active_.clear();
    titleMayHaveChanged();
}

// Adds the network once and gives it an id then; joining it again keeps that id. A null passphrase
// leaves the stored one alone.
void WifiRadio::remember(const std::string& ssid, const PasswordDigest* passphrase) {
    auto& saved = box_.state.saved;
    auto it = std::find_if(saved.begin(), saved.end(), [&](const SavedNetwork& s) { return s.ssid == ssid; });
    if (it == saved.end()) {
        SavedNetwork s;
        s.ssid = ssid;
        s.networkId = box_.state.allocateNetworkId();
        saved.push_back(s);
        // push_back may move the vector's storage, so the iterator is taken afresh.
        it = saved.end() - 1;
    }
    if (passphrase) it->passphrase = *passphrase;
    box_.state.connectedSsid = ssid;
    box_.persist();
}

void WifiRadio::forget(const std::string& ssid) {
    auto& saved = box_.state.saved;
    auto it = std::find_if(saved.begin(), saved.end(), [&](const SavedNetwork& s) { return s.ssid == ssid; });
    if (it == saved.end()) {
        LUMO_LOGW("box: forget: \"%s\" is not a saved network", ssid.c_str());
        return;
    }
    saved.erase(it);
    // Otherwise the forgotten name would remain as the network to rejoin.
    if (box_.state.connectedSsid == ssid) box_.state.connectedSsid.clear();
    box_.persist();
    if (active_ == ssid || joining_ == ssid) {
        // Cancels a join still under way, whose finishJoin would otherwise save the network again.
        ++joinGeneration_;
        joining_.clear();
        active_.clear();
    }
    LUMO_LOGI("box: forgot \"%s\"", ssid.c_str());
    scanSoon();
    titleMayHaveChanged();
}

// ---- what the launcher reads ----

std::string WifiRadio::title() const {
    if (!active_.empty()) {
        // Levels count from 0, so level 2 gives Status_RSSI_3. A joined network wins over
        // Ethernet, and Ethernet over the radio being off.
        if (const BoxNetwork* n = find(active_)) return "Status_RSSI_" + std::to_string(n->level + 1);
    }
    if (box_.config.ethernet) return "Status_ETHERNET";
    return box_.state.wifiEnabled ? "Status_NoConnect" : "Status_OFF";
}

// The order matters: being joined or joining hides an earlier failure, and only the latest failed
// network shows FAILED.
std::string WifiRadio::stateOf(const std::string& ssid) const {
    if (ssid == active_) return "CONNECTED";
    if (ssid == joining_) return joinState_;
    if (ssid == failed_) return "FAILED";
    return "DISCONNECTED";
}

std::string WifiRadio::accessPointsReply() const { return WifiReplies::accessPointsReply(accessPointsList()); }

std::string WifiRadio::accessPointsList() const {
    std::vector<WifiListEntry> entries;
    if (box_.state.wifiEnabled) {
        for (const BoxNetwork& n : box_.config.networks) {
            const SavedNetwork* saved = box_.state.findSaved(n.ssid);
            entries.push_back(
                {n.ssid, n.level, stateOf(n.ssid), n.security != 0, saved ? saved->networkId : -1, n.level});
        }
    }
    WifiReplies::order(entries, active_);
    return WifiReplies::list(entries);
}

std::string WifiRadio::detailReply(const std::string& ssid) const {
    const BoxNetwork* n = find(ssid);
    if (!n) return WifiReplies::detailReply(nullptr);
    const bool connected = ssid == active_;
    const std::string none = "0.0.0.0";
    WifiDetail d;
    d.title = n->ssid;
    d.security = n->security;
    // This is the title of the whole box, not of the network asked about, whereas detailState is
    // the network's own.
    d.wifiStatus = title();
    d.detailState = stateOf(ssid);
    d.ip = connected ? n->ip : none;
    d.mask = connected ? n->mask : none;
    d.dns = connected ? n->dns : none;
    d.gateway = connected ? n->gateway : none;
    return WifiReplies::detailReply(&d);
}

// ---- messages ----

void WifiRadio::scanSoon() {
    if (tracking_) sendScan();
}

void WifiRadio::sendScan() { box_.messenger.send(WifiReplies::accessPointsMessage(accessPointsList())); }

void WifiRadio::sendStatus(int code) { box_.messenger.send(WifiReplies::statusMessage(code)); }

void WifiRadio::titleMayHaveChanged() {
    std::string now = title();
    // Callers may call this after any change, since an unchanged title sends nothing.
    if (now == lastTitle_) return;
    lastTitle_ = now;
    box_.messenger.send(WifiReplies::titleMessage(now));
}

}  // namespace desktop
