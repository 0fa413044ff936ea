/*
 * Runs a dbus-daemon and python-dbusmock processes as children of the test and drives them with
 * synchronous GDBus calls, so that a client can talk to a scripted NetworkManager. The constructor
 * makes the folder, starts the daemon, reads its address, connects, then starts the mock and polls
 * until its name is owned; a failing step puts a text in error_ and skips the later ones. Scene
 * setters pack a GVariant and send it through call(), which hands back an owned reply or null.
 * error_ is not cleared anywhere, so one failed call keeps ok() false from then on.
 */
#include "tests/host_linux_wifi/MockNetworkManager.h"

#include "tests/support/TiedChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace {

// The control interface through which dbusmock's objects are changed, as opposed to the
// NetworkManager interfaces they imitate.
constexpr const char* kMockIface = "org.freedesktop.DBus.Mock";
// The object that takes the calls adding to the whole scene, such as AddWiFiDevice and AddObject;
// calls about one object go to that object's own path.
constexpr const char* kTemplatePath = "/org/freedesktop";
constexpr const char* kSettingsPath = "/org/freedesktop/NetworkManager/Settings";
constexpr const char* kPython = "/usr/bin/python3";  // where Debian's python3-dbusmock is found

// Ends a child, reaps it and sets the caller's variable to -1, so a second call finds nothing to
// do, as when the destructor runs after stopBus(). The guard matters because kill() reads 0 as the
// caller's own process group and -1 as every process it may signal.
void stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGCONT);  // a frozen one could not end
    kill(pid, SIGTERM);
    int status = 0;
    // Waits without a time limit until the child has ended, so that it leaves no zombie and no
    // longer uses the folder when that is removed.
    waitpid(pid, &status, 0);
    pid = -1;
}

std::string joined(const std::string& a, const std::string& b) { return a + "/" + b; }

}  // namespace

MockNetworkManager::MockNetworkManager(bool withNetworkManager) {
    // A writable array and not a literal, because mkdtemp() puts the real name in place of the
    // X's.
    char pattern[] = "/tmp/lumo-nm-XXXXXX";
    if (!mkdtemp(pattern)) {
        error_ = "no temporary folder";
        return;
    }
    // Set only once the folder exists: an empty dir_ tells the destructor that there is nothing to
    // remove.
    dir_ = pattern;
    if (!startDaemon()) return;
    GError* e = nullptr;
    // The first flag makes GDBus play the client's part in the authentication; the second says
    // that a message bus is at the other end, so it sends the Hello a bus expects before other
    // calls.
    auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    bus_ = g_dbus_connection_new_for_address_sync(address_.c_str(), flags, nullptr, nullptr, &e);
    if (!bus_) {
        error_ = std::string("cannot connect to the private bus: ") + e->message;
        g_error_free(e);
        return;
    }
    // If the spawn failed, spawnMock() has already set error_ and there is no process to wait for.
    // The result of the wait is not needed here, since a failure leaves its text in error_.
    if (withNetworkManager && startMock())
        waitForName("org.freedesktop.NetworkManager", mock_, joined(dir_, "mock.log"));
}

// Goes backwards through the start: the connection is closed while the daemon can still be there,
// the mocks end before the bus they use, and the folder with socket and logs goes last. It also
// copes with a constructor that returned early, as bus_ is then null, pids are -1 or dir_ is
// empty.
MockNetworkManager::~MockNetworkManager() {
    if (bus_) {
        g_dbus_connection_close_sync(bus_, nullptr, nullptr);
        g_object_unref(bus_);
    }
    stop(mock_);
    for (pid_t& service : services_) stop(service);
    stop(daemon_);
    if (!dir_.empty()) {
        // With an error code remove_all() reports a failure instead of throwing; an exception
        // leaving a destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

// Writes the configuration, spawns the daemon with its standard output on a pipe and reads the
// address from there. True means that address_ is set and the daemon is listening.
bool MockNetworkManager::startDaemon() {
    const std::string config = joined(dir_, "bus.conf");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the daemon reads it. The socket lies in dir_, and the policy lets a client own any
    // name, which the mock needs to take NetworkManager's.
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n  <type>session</type>\n"
                             "  <listen>unix:path="
                          << joined(dir_, "bus")
                          << "</listen>\n"
                             "  <auth>EXTERNAL</auth>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                             "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n"
                             "  </policy>\n</busconfig>\n";
    int out[2];
    if (pipe(out) != 0) {
        error_ = "no pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // --print-address=1 writes to descriptor 1, so the child's standard output has to be the
    // pipe's write end.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string log = joined(dir_, "daemon.log");
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string configArg = "--config-file=" + config;
    std::string program = LUMO_DBUS_DAEMON;
    // --nofork keeps the daemon in the spawned process, so that daemon_ is the pid which stop()
    // can signal and reap.
    char* argv[] = {program.data(), const_cast<char*>(configArg.c_str()), const_cast<char*>("--nofork"),
                    const_cast<char*>("--print-address=1"), nullptr};
    int rc = spawnTiedToTest(&daemon_, program.c_str(), &actions, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its copy of the write end; while it held one, read() would never report
    // the end of the pipe if the daemon died early.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        // No child exists after a failed spawn, so the pid goes back to the value stop() ignores.
        daemon_ = -1;
        error_ = "cannot start dbus-daemon";
        return false;
    }
    // The daemon prints its address once it listens.
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    // The address may come in pieces, so reading goes on until a newline is in. The 10 seconds
    // apply to each wait, not to the whole loop; a timeout or a poll error ends it and the check
    // below reports the failure.
    while (line.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
        char chunk[256];
        ssize_t n = read(out[0], chunk, sizeof chunk);
        // Zero means that the write end was closed, that is, the daemon ended before finishing its
        // line.
        if (n <= 0) break;
        line.append(chunk, static_cast<size_t>(n));
    }
    close(out[0]);
    if (line.find('\n') == std::string::npos) {
        error_ = "dbus-daemon printed no address";
        return false;
    }
    // Keeps the text before the newline: "unix:path=/tmp/x/bus\n" becomes "unix:path=/tmp/x/bus",
    // which clients can connect to as it is.
    address_ = line.substr(0, line.find('\n'));
    return true;
}

// True says only that the process was started; waitForName() finds out whether it has taken its
// name.
bool MockNetworkManager::startMock() {
    mock_ = spawnMock("networkmanager", joined(dir_, "mock.log"));
    return mock_ > 0;
}

// Starts "python3 -m dbusmock --session --template <name>" with its output in the given log.
// Returns the pid, which the caller has to store so that it is stopped, or -1 with error_ set.
pid_t MockNetworkManager::spawnMock(const std::string& templateName, const std::string& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order they are added: this one creates and empties the log, so the
    // next can open the same file without O_CREAT.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_APPEND, 0600);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // rfind with position 0 tests for a prefix. The test's own DBUS_ variables are left out so
        // that they cannot lead the mock to the desktop's bus, and LD_PRELOAD so that a library
        // preloaded into the test is not loaded into Python.
        if (std::string(*e).rfind("DBUS_", 0) != 0 && std::string(*e).rfind("LD_PRELOAD", 0) != 0) env.emplace_back(*e);
    }
    // --session makes dbusmock connect to the session bus, and this variable makes the private bus
    // that one.
    env.push_back("DBUS_SESSION_BUS_ADDRESS=" + address_);
    std::vector<char*> envp;
    // These pointers lead into the strings of env, so env must be complete by now: another
    // push_back could move the strings. The list ends with a null pointer, as for exec.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string name = templateName;
    char* argv[] = {const_cast<char*>(kPython),
                    const_cast<char*>("-m"),
                    const_cast<char*>("dbusmock"),
                    const_cast<char*>("--session"),
                    const_cast<char*>("--template"),
                    name.data(),
                    nullptr};
    pid_t pid = -1;
    int rc = spawnTiedToTest(&pid, kPython, &actions, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error_ = "cannot start python3 -m dbusmock";
        return -1;
    }
    return pid;
}

// Does for a further template what the constructor does for NetworkManager. A failure also makes
// ok() false for the whole mock.
bool MockNetworkManager::addService(const std::string& templateName, const std::string& busName) {
    if (!bus_) return false;
    // Numbered by the services stored so far: service0.log, then service1.log. The list does not
    // shrink, so a stored service's log is not reused.
    const std::string log = joined(dir_, "service" + std::to_string(services_.size()) + ".log");
    pid_t pid = spawnMock(templateName, log);
    if (pid <= 0) return false;
    // Stored before the wait, so the destructor stops the process even if its name never appears.
    // The wait gets the stored element itself and can set it to -1 when the process dies.
    services_.push_back(pid);
    return waitForName(busName, services_.back(), log);
}

// Needs a connected bus_. A floating args is taken over by the call, so callers build it in place
// and do not free it. The wait for a reply is limited to 10 seconds, after which the error text
// names the method and the bus name.
GVariant* MockNetworkManager::callService(const std::string& busName, const std::string& path, const char* iface,
                                          const char* method, GVariant* args) {
    GError* e = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus_, busName.c_str(), path.c_str(), iface, method, args, nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &e);
    if (!reply) {
        error_ = std::string(method) + " on " + busName + " failed: " + e->message;
        g_error_free(e);
    }
    return reply;
}

// Asks the daemon every 50 ms whether the name has an owner, for up to 20 seconds, so roughly 400
// times at most. `process` is a reference because a child found dead is reaped here and its stored
// pid must change too.
bool MockNetworkManager::waitForName(const std::string& name, pid_t& process, const std::string& logPath) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        GVariant* reply = g_dbus_connection_call_sync(
            bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
            g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        // Stays FALSE when the question itself failed, which counts as "not yet" and is tried
        // again.
        gboolean owned = FALSE;
        if (reply) {
            g_variant_get(reply, "(b)", &owned);
            g_variant_unref(reply);
        }
        if (owned) return true;
        int status = 0;
        // WNOHANG returns at once, and gives the pid only if the child has ended. There is then no
        // point in waiting longer, and the reaped pid must be forgotten, as the system may give it
        // to another process.
        if (waitpid(process, &status, WNOHANG) == process) {
            process = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream log(logPath);
    // The log goes into the error text, so a Python traceback shows up in the test's own output
    // although the folder is deleted.
    error_ = "the mock " + name +
             " did not come up: " + std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    return false;
}

// The same as callService() with NetworkManager's name fixed. Callers that ignore the reply pass
// it to drop(), and those that want a returned path to firstString(); both accept null.
GVariant* MockNetworkManager::call(const std::string& path, const char* iface, const char* method, GVariant* args) {
    GError* e = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus_, "org.freedesktop.NetworkManager", path.c_str(), iface, method,
                                                  args, nullptr, G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &e);
    if (!reply) {
        error_ = std::string(method) + " on the mock failed: " + e->message;
        g_error_free(e);
    }
    return reply;
}

static std::string firstString(GVariant* reply) {
    if (!reply) return "";
    // "&s" lends a pointer into the reply, so the text is copied before the reply is released. The
    // reply has to be a tuple of exactly one string.
    const gchar* text = nullptr;
    g_variant_get(reply, "(&s)", &text);
    std::string result = text;
    g_variant_unref(reply);
    return result;
}

static void drop(GVariant* reply) {
    if (reply) g_variant_unref(reply);
}

std::string MockNetworkManager::addWifiDevice(const std::string& name, unsigned state) {
    // The name is sent both as the object's name and as the interface's. The state is cast because
    // the signature has a signed "i".
    return firstString(call(kTemplatePath, kMockIface, "AddWiFiDevice",
                            g_variant_new("(ssi)", name.c_str(), name.c_str(), static_cast<gint32>(state))));
}

std::string MockNetworkManager::addAccessPoint(const std::string& device, const std::string& name,
                                               const std::string& ssid, int strength, unsigned security) {
    // Only names, SSID, strength and security differ between access points; the other values are
    // the same for all. The arguments are variadic, so their types must match the letters exactly.
    // Strength travels as one byte: 80 stays 80, but 300 would arrive as 44.
    return firstString(
        call(kTemplatePath, kMockIface, "AddAccessPoint",
             g_variant_new("(ssssuuuyu)", device.c_str(), name.c_str(), ssid.c_str(), "00:11:22:33:44:55", 2u, 2437u,
                           54000u, static_cast<guchar>(strength), security)));
}

// Overwrites the flags addAccessPoint() set, so it does not matter which security the access point
// was made with: 0x100 in WpaFlags becomes 0.
void MockNetworkManager::makeWep(const std::string& accessPoint) {
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&props, "{sv}", "Flags", g_variant_new_uint32(1));
    g_variant_builder_add(&props, "{sv}", "WpaFlags", g_variant_new_uint32(0));
    g_variant_builder_add(&props, "{sv}", "RsnFlags", g_variant_new_uint32(0));
    // Passing &props to g_variant_new() ends the builder and frees what it holds, so none of these
    // functions clears it afterwards.
    drop(call(accessPoint, kMockIface, "UpdateProperties",
              g_variant_new("(sa{sv})", "org.freedesktop.NetworkManager.AccessPoint", &props)));
}

void MockNetworkManager::setSsidBytes(const std::string& accessPoint, const std::string& bytes) {
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&props, "{sv}", "Ssid",
                          g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, bytes.data(), bytes.size(), 1));
    drop(call(accessPoint, kMockIface, "UpdateProperties",
              g_variant_new("(sa{sv})", "org.freedesktop.NetworkManager.AccessPoint", &props)));
}

// Goes from the reply to its settings, then to the wireless group, then to the bytes. A lookup
// gives null for a missing key or another type, so the result is then "", as it is after a failed
// call.
std::string MockNetworkManager::connectionSsid(const std::string& connection) {
    GVariant* reply = call(connection, "org.freedesktop.NetworkManager.Settings.Connection", "GetSettings", nullptr);
    if (!reply) return "";
    GVariant* settings = g_variant_get_child_value(reply, 0);
    std::string result;
    if (GVariant* wireless = g_variant_lookup_value(settings, "802-11-wireless", G_VARIANT_TYPE("a{sv}"))) {
        if (GVariant* ssid = g_variant_lookup_value(wireless, "ssid", G_VARIANT_TYPE_BYTESTRING)) {
            gsize size = 0;
            const void* data = g_variant_get_fixed_array(ssid, &size, 1);
            // Copied by size, since the array need not end in a zero and may hold one inside.
            result.assign(static_cast<const char*>(data), size);
            g_variant_unref(ssid);
        }
        g_variant_unref(wireless);
    }
    g_variant_unref(settings);
    g_variant_unref(reply);
    return result;
}

std::string MockNetworkManager::addWifiConnection(const std::string& device, const std::string& name,
                                                  const std::string& ssid) {
    return firstString(call(kTemplatePath, kMockIface, "AddWiFiConnection",
                            g_variant_new("(ssss)", device.c_str(), name.c_str(), ssid.c_str(), "")));
}

std::string MockNetworkManager::addActiveConnection(const std::string& device, const std::string& connection,
                                                    const std::string& accessPoint, const std::string& name) {
    // In "(^assssu)" the "^as" takes this null-terminated array; three strings and a number follow
    // it.
    const char* devices[] = {device.c_str(), nullptr};
    return firstString(
        call(kTemplatePath, kMockIface, "AddActiveConnection",
             g_variant_new("(^assssu)", devices, connection.c_str(), accessPoint.c_str(), name.c_str(), 2u)));
}

std::string MockNetworkManager::addActivatingConnection(const std::string& device, const std::string& connection,
                                                        const std::string& accessPoint, const std::string& name) {
    // The name becomes the last part of an object path, so it may hold only letters, digits and
    // underscores: "0" gives ".../ActiveConnection/0". The path is returned even if the call
    // fails; error() tells of that.
    const std::string path = "/org/freedesktop/NetworkManager/ActiveConnection/" + name;
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
    const char* devices[] = {device.c_str(), nullptr};
    g_variant_builder_add(&props, "{sv}", "Devices", g_variant_new_objv(devices, -1));
    g_variant_builder_add(&props, "{sv}", "Connection", g_variant_new_object_path(connection.c_str()));
    g_variant_builder_add(&props, "{sv}", "SpecificObject", g_variant_new_object_path(accessPoint.c_str()));
    // 1 is NetworkManager's "activating" state; the wired connection below gets 2, "activated".
    g_variant_builder_add(&props, "{sv}", "State", g_variant_new_uint32(1));
    g_variant_builder_add(&props, "{sv}", "Type", g_variant_new_string("802-11-wireless"));
    // "@" takes a ready value, here an empty list of methods. An empty array has no element to
    // take its type from, so the type is named.
    drop(call(kTemplatePath, kMockIface, "AddObject",
              g_variant_new("(ssa{sv}@a(ssss))", path.c_str(), "org.freedesktop.NetworkManager.Connection.Active",
                            &props, g_variant_new_array(G_VARIANT_TYPE("(ssss)"), nullptr, 0))));
    return path;
}

// The object is added before the property that points to it, so whoever follows PrimaryConnection
// finds something there.
void MockNetworkManager::addWiredPrimaryConnection() {
    const std::string path = "/org/freedesktop/NetworkManager/ActiveConnection/wired";
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&props, "{sv}", "State", g_variant_new_uint32(2));
    g_variant_builder_add(&props, "{sv}", "Type", g_variant_new_string("802-3-ethernet"));
    g_variant_builder_add(&props, "{sv}", "Id", g_variant_new_string("Wired connection 1"));
    drop(call(kTemplatePath, kMockIface, "AddObject",
              g_variant_new("(ssa{sv}@a(ssss))", path.c_str(), "org.freedesktop.NetworkManager.Connection.Active",
                            &props, g_variant_new_array(G_VARIANT_TYPE("(ssss)"), nullptr, 0))));
    // The template's manager has no such property: it is added.
    drop(call(kManagerPath, kMockIface, "AddProperty",
              g_variant_new("(ssv)", "org.freedesktop.NetworkManager", "PrimaryConnection",
                            g_variant_new_object_path(path.c_str()))));
}

// Pass "/" as activeConnection for none: an object path cannot be empty.
void MockNetworkManager::setDeviceState(const std::string& device, unsigned state, unsigned previous,
                                        const std::string& activeConnection) {
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&props, "{sv}", "State", g_variant_new_uint32(state));
    g_variant_builder_add(&props, "{sv}", "ActiveConnection", g_variant_new_object_path(activeConnection.c_str()));
    // The properties change before the signal goes out, so a client that reads the device when it
    // hears StateChanged finds the new state.
    drop(call(device, kMockIface, "UpdateProperties", g_variant_new("(sa{sv})", kDeviceIface, &props)));
    GVariantBuilder args;
    g_variant_builder_init(&args, G_VARIANT_TYPE("av"));
    // The signal carries three numbers, each wrapped in a variant: new state, previous state and a
    // constant reason. State 50 after 40 goes out as 50, 40, 1.
    for (unsigned v : {state, previous, 1u}) g_variant_builder_add(&args, "v", g_variant_new_uint32(v));
    drop(call(device, kMockIface, "EmitSignal", g_variant_new("(sssav)", kDeviceIface, "StateChanged", "uuu", &args)));
}

void MockNetworkManager::addIp4Config(const std::string& device, const std::string& ip, unsigned prefix,
                                      const std::string& gateway, const std::string& dns) {
    // The path is fixed, so a mock has room for one such object.
    const std::string path = "/org/freedesktop/NetworkManager/IP4Config/1";
    // Builds one dictionary of one or two entries; a null key2 leaves out the second. AddressData
    // and NameserverData are arrays of such dictionaries, here with a single element each.
    auto entry = [](const char* key, GVariant* value, const char* key2, GVariant* value2) {
        GVariantBuilder b;
        g_variant_builder_init(&b, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&b, "{sv}", key, value);
        if (key2) g_variant_builder_add(&b, "{sv}", key2, value2);
        return g_variant_builder_end(&b);
    };
    GVariant* address = entry("address", g_variant_new_string(ip.c_str()), "prefix", g_variant_new_uint32(prefix));
    GVariant* nameserver = entry("address", g_variant_new_string(dns.c_str()), nullptr, nullptr);
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&props, "{sv}", "AddressData", g_variant_new_array(nullptr, &address, 1));
    g_variant_builder_add(&props, "{sv}", "NameserverData", g_variant_new_array(nullptr, &nameserver, 1));
    g_variant_builder_add(&props, "{sv}", "Gateway", g_variant_new_string(gateway.c_str()));
    drop(call(kTemplatePath, kMockIface, "AddObject",
              g_variant_new("(ssa{sv}@a(ssss))", path.c_str(), "org.freedesktop.NetworkManager.IP4Config", &props,
                            g_variant_new_array(G_VARIANT_TYPE("(ssss)"), nullptr, 0))));
    drop(call(device, kMockIface, "AddProperty",
              g_variant_new("(ssv)", kDeviceIface, "Ip4Config", g_variant_new_object_path(path.c_str()))));
}

// The code is Python that runs inside the mock. It finds the call's arguments in args and answers
// by setting ret, which has to fit outSig.
void MockNetworkManager::replaceMethod(const std::string& path, const std::string& iface, const std::string& name,
                                       const std::string& inSig, const std::string& outSig, const std::string& code) {
    drop(call(path, kMockIface, "AddMethod",
              g_variant_new("(sssss)", iface.c_str(), name.c_str(), inSig.c_str(), outSig.c_str(), code.c_str())));
}

void MockNetworkManager::freeze() {
    // Without the guard a pid of -1 would stop every process the test may signal. While the mock
    // is frozen, call() waits its whole 10 seconds and then fails.
    if (mock_ > 0) kill(mock_, SIGSTOP);
}

void MockNetworkManager::thaw() {
    if (mock_ > 0) kill(mock_, SIGCONT);
}

// bus_ is kept, so later calls through it fail and set error_. Processes from addService() are
// left to the destructor.
void MockNetworkManager::stopBus() {
    stop(mock_);
    stop(daemon_);
}

bool MockNetworkManager::wirelessEnabled() {
    GVariant* reply = call(kManagerPath, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", "org.freedesktop.NetworkManager", "WirelessEnabled"));
    if (!reply) return false;
    GVariant* value = nullptr;
    // "(v)" unpacks the variant into a new reference, so both it and the reply are released below.
    // False is also the answer to a failed call; error() tells the two apart.
    g_variant_get(reply, "(v)", &value);
    bool on = g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    return on;
}

std::vector<std::string> MockNetworkManager::savedConnections() {
    std::vector<std::string> paths;
    GVariant* reply = call(kSettingsPath, "org.freedesktop.NetworkManager.Settings", "ListConnections", nullptr);
    if (!reply) return paths;
    GVariantIter* iter = nullptr;
    const gchar* path = nullptr;
    // The iterator is allocated for the caller and must be freed, while "&o" lends paths that live
    // as long as the reply, hence the copies.
    g_variant_get(reply, "(ao)", &iter);
    while (g_variant_iter_next(iter, "&o", &path)) paths.emplace_back(path);
    g_variant_iter_free(iter);
    g_variant_unref(reply);
    return paths;
}

std::string MockNetworkManager::connectionSetting(const std::string& connection, const std::string& group,
                                                  const std::string& key) {
    GVariant* reply = call(connection, "org.freedesktop.NetworkManager.Settings.Connection", "GetSettings", nullptr);
    if (!reply) return "";
    GVariant* settings = g_variant_get_child_value(reply, 0);
    std::string result;
    if (GVariant* inner = g_variant_lookup_value(settings, group.c_str(), G_VARIANT_TYPE("a{sv}"))) {
        const gchar* text = nullptr;
        // Finds string members only; a number or a byte array under that key gives "", like a
        // missing one. The text is borrowed from inner and copied before its release.
        if (g_variant_lookup(inner, key.c_str(), "&s", &text)) result = text;
        g_variant_unref(inner);
    }
    g_variant_unref(settings);
    g_variant_unref(reply);
    return result;
}

// Counts the calls the mock has logged for that method on that one object. 0 means it was not
// called, -1 that the mock could not be asked.
int MockNetworkManager::callCount(const std::string& path, const std::string& method) {
    GVariant* reply = call(path, kMockIface, "GetMethodCalls", g_variant_new("(s)", method.c_str()));
    if (!reply) return -1;
    GVariant* calls = g_variant_get_child_value(reply, 0);
    int n = static_cast<int>(g_variant_n_children(calls));
    g_variant_unref(calls);
    g_variant_unref(reply);
    return n;
}
