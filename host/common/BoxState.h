#pragma once
// BoxState: what the box remembers between runs, in the data directory's
// "box-state.json": the installed apps, the boot-start choice, whether Wi-Fi
// is on, the saved networks (their passphrases only as salted digests) and
// which one is joined, and the launcher version installed by self-update.
//
// The first run starts from the box file. The file is written whole through a
// temporary file and a rename, so a power cut leaves the old state or the
// new one; temporary files that a killed run left behind are removed at the
// next load. A state file that cannot be read is renamed aside (".corrupt",
// ".corrupt.1", ... never over an earlier one) with a warning and the box
// starts from the box file again.

#include <string>
#include <vector>

#include "host/common/BoxConfig.h"
#include "host/common/PasswordDigest.h"

namespace desktop {

struct SavedNetwork {
    std::string ssid;
    int networkId = 0;
    PasswordDigest passphrase;  // empty for open networks
};

struct BoxState {
    std::vector<BoxApp> apps;
    bool bootStart = false;
    bool wifiEnabled = true;
    std::string connectedSsid;
    std::vector<SavedNetwork> saved;
    int nextNetworkId = 0;
    int launcherVersionCode = 0;

    static BoxState fromConfig(const BoxConfig& config);
    // The state file at `path`, or fromConfig when there is none (or it is
    // unreadable, after setting it aside).
    static BoxState load(const std::string& path, const BoxConfig& config);
    // Throws BoxFileError when the text is not a state file.
    static BoxState parse(const std::string& text, const std::string& path);
    std::string toJson() const;
    bool save(const std::string& path) const;

    // An id no saved network has, counting up from nextNetworkId; never
    // overflows, however large the ids in the state file.
    int allocateNetworkId();

    const SavedNetwork* findSaved(const std::string& ssid) const;
    const BoxApp* findApp(const std::string& pkgName) const;
};

}  // namespace desktop
