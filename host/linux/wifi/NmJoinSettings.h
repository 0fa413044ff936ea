#pragma once
// The settings of a new NetworkManager connection for joining a network, by
// the launcher's security kind: none for an open network, a WEP key, a WPA
// passphrase, or an enterprise (802.1X) login with PEAP and MSCHAPv2, the
// usual pairing, from the identity and password. An absent text is sent as
// an empty one. The result (a{sa{sv}}, floating) holds the secret: hand it
// straight to NetworkManager, never to a log.

#include <gio/gio.h>

#include <string>

namespace linux {

// `ssidBytes` is the network's name as it sends it, `name` as the launcher shows it.
GVariant* joinSettings(const std::string& ssidBytes, const std::string& name, int security, const std::string* identity,
                       const std::string* password);

}  // namespace linux
