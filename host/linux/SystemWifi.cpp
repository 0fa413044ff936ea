/*
 * Answers the Wi-Fi calls in one of two ways, chosen when the program is built. With
 * LUMO_HAVE_NM_WIFI defined, the calls pass unchanged to a NetworkManagerWifi, whose messages go
 * out through the messenger given to the constructor. Without it, the same methods report a radio
 * that is off and no networks, and the commands change nothing. A method added to the class needs
 * a body in both halves, or one of the two builds fails to link.
 */
#include "host/linux/SystemWifi.h"

#include "engine/core/Log.h"

#ifdef LUMO_HAVE_NM_WIFI
#include "host/linux/wifi/NetworkManagerWifi.h"
#endif

namespace linux {

#ifdef LUMO_HAVE_NM_WIFI

SystemWifi::SystemWifi(desktop::HostMessenger& messenger)
    : messenger_(messenger),
      // The system bus (DBUS_SYSTEM_BUS_ADDRESS when set); no bus or no
      // NetworkManager on it shows Wi-Fi as off.
      nm_(std::make_unique<NetworkManagerWifi>("", [this](std::string m) { messenger_.send(std::move(m)); })) {}
SystemWifi::~SystemWifi() = default;
void SystemWifi::pump() { nm_->pump(); }
int SystemWifi::status() const { return nm_->status(); }
void SystemWifi::open() { nm_->open(); }
void SystemWifi::close() { nm_->close(); }
void SystemWifi::setTracking(bool on) { nm_->setTracking(on); }
void SystemWifi::connectKnown(const std::string& ssid) { nm_->connectKnown(ssid); }
// The credentials travel on as pointers, so a null stays distinct from an empty text.
void SystemWifi::connectWithCredentials(const std::string& ssid, const std::string* identity,
                                        const std::string* password) {
    nm_->connectWithCredentials(ssid, identity, password);
}
void SystemWifi::forget(const std::string& ssid) { nm_->forget(ssid); }
std::string SystemWifi::title() const { return nm_->title(); }
std::string SystemWifi::accessPointsReply() const { return nm_->accessPointsReply(); }
std::string SystemWifi::detailReply(const std::string& ssid) const { return nm_->detailReply(ssid); }
std::string SystemWifi::availability() const { return nm_->availability(); }

#else

namespace {
constexpr int kDisabled = 1;   // the radio's state code for "off"
}

// Completes the type for this build, since a unique_ptr to a class that is only declared cannot be
// destroyed.
class NetworkManagerWifi {};

SystemWifi::SystemWifi(desktop::HostMessenger& messenger) : messenger_(messenger) {}
SystemWifi::~SystemWifi() = default;
void SystemWifi::pump() {}
int SystemWifi::status() const { return kDisabled; }
// Opening logs why nothing will happen; the other commands here do nothing and log nothing.
void SystemWifi::open() { LUMO_LOGW("system host: this build has no Wi-Fi (NetworkManager part not built)"); }
void SystemWifi::close() {}
void SystemWifi::setTracking(bool) {}
void SystemWifi::connectKnown(const std::string&) {}
void SystemWifi::connectWithCredentials(const std::string&, const std::string*, const std::string*) {}
void SystemWifi::forget(const std::string&) {}
std::string SystemWifi::title() const { return "Status_OFF"; }
std::string SystemWifi::availability() const { return "noService"; }
// Keeps the nesting of a reply with an empty list inside, so a reader that goes through "data" to
// "list" still finds an array.
std::string SystemWifi::accessPointsReply() const { return "{\"data\":{\"list\":[]}}"; }
std::string SystemWifi::detailReply(const std::string&) const { return "{\"data\":{}}"; }

#endif

}  // namespace linux
