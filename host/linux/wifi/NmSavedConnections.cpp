/*
 * Keeps a cached list of the saved Wi-Fi connections and looks networks up in it by shown name.
 * Every lookup goes through all(), which rereads the list over the bus when it is stale.
 */
#include "host/linux/wifi/NmSavedConnections.h"

namespace linux {

const std::vector<NmSavedConnections::Saved>& NmSavedConnections::all() {
    if (!fresh_) reload();
    return saved_;
}

// The pointer leads into saved_, so it holds only until the next reload; use it before calling
// all(), find() or networkIdOf() again.
const NmSavedConnections::Saved* NmSavedConnections::find(const std::string& ssid) {
    for (const Saved& s : all()) {
        if (s.ssid == ssid) return &s;
    }
    return nullptr;
}

int NmSavedConnections::networkIdOf(const std::string& ssid) {
    const Saved* s = find(ssid);
    return s ? s->networkId : -1;
}

void NmSavedConnections::reload() {
    saved_.clear();
    // Marked fresh before reading: a change reported meanwhile reads again.
    fresh_ = true;
    Variant reply = bus_.call(NmBus::kSettingsPath, NmBus::kSettingsIface, "ListConnections", nullptr, "(ao)");
    if (!reply) {
        fresh_ = false;  // stays stale, so the next look tries again
        return;
    }
    GVariantIter* paths = nullptr;
    const gchar* path = nullptr;
    g_variant_get(reply.get(), "(ao)", &paths);
    // "&o" lends the path without copying it: it points into reply, which must outlive the loop.
    while (g_variant_iter_next(paths, "&o", &path)) {
        Variant answer = bus_.call(path, NmBus::kConnectionIface, "GetSettings", nullptr, "(a{sa{sv}})");
        if (!answer) continue;
        Variant settings(g_variant_get_child_value(answer.get(), 0));
        Variant connection = settingsGroup(settings.get(), "connection");
        if (dictString(connection.get(), "type") != "802-11-wireless") continue;
        Variant wireless = settingsGroup(settings.get(), "802-11-wireless");
        Saved s;
        s.path = path;
        s.ssid = ssidText(dictBytes(wireless.get(), "ssid"));
        if (s.ssid.empty()) continue;
        // ids_ is not cleared with saved_, so a path seen before gets its old number back and only
        // a new one takes nextId_.
        auto id = ids_.find(s.path);
        if (id == ids_.end()) id = ids_.emplace(s.path, nextId_++).first;
        s.networkId = id->second;
        saved_.push_back(s);
    }
    g_variant_iter_free(paths);
}

}  // namespace linux
