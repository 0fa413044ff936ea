#pragma once
// BoxState: what the box remembers between runs, in the data directory's
// "box-state.json": the installed apps, the boot-start choice, whether Wi-Fi
// is on, the saved networks (their passphrases only as salted digests) and
// which one is joined, and the launcher version installed by self-update.
//
// The first run starts from the box file. The file is written whole through a
// temporary file and a rename, so a power cut leaves the old state or the
// new one. A state file that cannot be read is renamed aside (".corrupt")
// with a warning and the box starts from the box file again.

#include <string>
#include <vector>

#include "host/desktop/BoxConfig.h"
#include "host/desktop/PasswordDigest.h"

namespace desktop {

struct SavedNetwork {
    std::string ssid;
    int networkId = 0;
    PasswordDigest passphrase;   // empty for open networks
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

    const SavedNetwork* findSaved(const std::string& ssid) const;
    const BoxApp* findApp(const std::string& pkgName) const;
};

}  // namespace desktop
