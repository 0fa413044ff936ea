#pragma once
// MockNetworkManager: a private D-Bus daemon (its own temporary config and
// socket) with python-dbusmock's NetworkManager template on it, started for
// one test and stopped with it. The scene is set through the template's mock
// methods (a Wi-Fi device, access points, saved and active connections) and
// the generic ones (properties, signals, replaced methods).
//
//   MockNetworkManager nm;
//   ASSERT_TRUE(nm.ok()) << nm.error();
//   std::string dev = nm.addWifiDevice("wlan0");
//   nm.addAccessPoint(dev, "ap1", "Home", 80, MockNetworkManager::kWpaPsk);
//   linux::NetworkManagerWifi wifi(nm.address(), sink);

#include <gio/gio.h>
#include <sys/types.h>

#include <string>
#include <vector>

class MockNetworkManager {
public:
    // AddAccessPoint's security argument, which the template puts in WpaFlags
    // and RsnFlags (and sets Privacy when it is not 0). The template saves
    // connections (AddWiFiConnection) for open and PSK networks only.
    static constexpr unsigned kOpen = 0;
    static constexpr unsigned kWpaPsk = 0x100;  // PSK key management
    static constexpr unsigned kEap = 0x200;     // 802.1X key management
    static constexpr const char* kDeviceIface = "org.freedesktop.NetworkManager.Device";
    static constexpr const char* kManagerPath = "/org/freedesktop/NetworkManager";

    // `withNetworkManager` false: the bus only, with nobody owning the name.
    explicit MockNetworkManager(bool withNetworkManager = true);
    ~MockNetworkManager();
    MockNetworkManager(const MockNetworkManager&) = delete;
    MockNetworkManager& operator=(const MockNetworkManager&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& address() const { return address_; }

    std::string addWifiDevice(const std::string& name, unsigned state = 30);
    std::string addAccessPoint(const std::string& device, const std::string& name, const std::string& ssid,
                               int strength, unsigned security);
    // An access point as a WEP one shows: Privacy, no WPA flags.
    void makeWep(const std::string& accessPoint);
    // An access point's name as raw bytes (not necessarily UTF-8).
    void setSsidBytes(const std::string& accessPoint, const std::string& bytes);
    std::string addWifiConnection(const std::string& device, const std::string& name, const std::string& ssid);
    // An activated connection on the device (the template sets the device ACTIVATED).
    std::string addActiveConnection(const std::string& device, const std::string& connection,
                                    const std::string& accessPoint, const std::string& name);
    // An active-connection object only, for driving the device's states by hand.
    std::string addActivatingConnection(const std::string& device, const std::string& connection,
                                        const std::string& accessPoint, const std::string& name);
    // The device's State and ActiveConnection, then its StateChanged signal.
    void setDeviceState(const std::string& device, unsigned state, unsigned previous,
                        const std::string& activeConnection);
    // An activated wired connection as NetworkManager's PrimaryConnection (no device).
    void addWiredPrimaryConnection();
    // An IPv4 configuration object on the device.
    void addIp4Config(const std::string& device, const std::string& ip, unsigned prefix, const std::string& gateway,
                      const std::string& dns);
    // Replaces a method of an object with Python code (dbusmock's AddMethod).
    void replaceMethod(const std::string& path, const std::string& iface, const std::string& name,
                       const std::string& inSig, const std::string& outSig, const std::string& code);

    // Another python-dbusmock template (a module name or a .py file) on the
    // same bus, owning `busName`; false (error() says why) when it did not come up.
    bool addService(const std::string& templateName, const std::string& busName);
    // A method of another service's object; the reply (owned) or null.
    GVariant* callService(const std::string& busName, const std::string& path, const char* iface, const char* method,
                          GVariant* args);

    // Stops the mock and the bus, as a crashed or restarted system bus would.
    void stopBus();
    // The mock stops answering while holding its name (SIGSTOP), and goes on (SIGCONT).
    void freeze();
    void thaw();

    bool wirelessEnabled();
    std::vector<std::string> savedConnections();
    // The "802-11-wireless-security" or "802-1x" member `key` of a saved connection ("" if none).
    std::string connectionSetting(const std::string& connection, const std::string& group, const std::string& key);
    // The network name bytes of a saved connection.
    std::string connectionSsid(const std::string& connection);
    int callCount(const std::string& path, const std::string& method);

private:
    GVariant* call(const std::string& path, const char* iface, const char* method, GVariant* args);
    bool startDaemon();
    bool startMock();
    pid_t spawnMock(const std::string& templateName, const std::string& log);
    bool waitForName(const std::string& name, pid_t& process, const std::string& log);

    std::string error_;
    std::string dir_;
    std::string address_;
    pid_t daemon_ = -1;
    pid_t mock_ = -1;
    std::vector<pid_t> services_;
    GDBusConnection* bus_ = nullptr;
};
