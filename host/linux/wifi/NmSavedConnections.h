#pragma once
// NmSavedConnections: the Wi-Fi connections NetworkManager has saved, by
// network name. It reads over the bus: the Wi-Fi's worker thread uses it;
// invalidate() may come from any thread. Each saved connection gets a small number the first time it
// is seen (the launcher's saved-network id); the number stays with the
// connection for the life of the process. The list is read again only after
// NetworkManager reports that its connections changed (invalidate()).

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "host/linux/wifi/NmBus.h"

namespace linux {

class NmSavedConnections {
public:
    struct Saved {
        std::string path;
        std::string ssid;
        int networkId = -1;
    };

    explicit NmSavedConnections(const NmBus& bus) : bus_(bus) {}

    void invalidate() { fresh_ = false; }
    const std::vector<Saved>& all();
    // The first saved connection for `ssid`, or null.
    const Saved* find(const std::string& ssid);
    int networkIdOf(const std::string& ssid);

private:
    void reload();

    const NmBus& bus_;
    std::vector<Saved> saved_;
    std::atomic<bool> fresh_{false};
    std::map<std::string, int> ids_;  // connection path -> id
    int nextId_ = 0;
};

}  // namespace linux
