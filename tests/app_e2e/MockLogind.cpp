// Built with the mock NetworkManager's private bus (see CMakeLists.txt).
#ifdef LUMO_E2E_HAVE_MOCK_NM

#include "tests/app_e2e/MockLogind.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "tests/support/TiedChild.h"

// Spawns a python-dbusmock process on a private bus and talks to it over a client connection of
// its own. The constructor works in strict order: connect, create a log file, spawn the mock, then
// wait until it owns logind's name. A step that fails leaves its reason in error_ and returns
// early, so a test checks ok() before relying on the object. calls() later queries the running
// mock, and the destructor undoes only the steps that were reached.
extern char** environ;

namespace {
constexpr const char* kPython = "/usr/bin/python3";  // where Debian's python3-dbusmock is found
constexpr const char* kName = "org.freedesktop.login1";
constexpr const char* kPath = "/org/freedesktop/login1";
}  // namespace

MockLogind::MockLogind(const std::string& answers) {
    if (!bus_.ok()) return;
    GError* e = nullptr;
    // A message bus expects a Hello before anything else; the second flag makes GLib send it.
    auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    connection_ = g_dbus_connection_new_for_address_sync(address().c_str(), flags, nullptr, nullptr, &e);
    if (!connection_) {
        error_ = std::string("cannot connect to the private bus: ") + e->message;
        g_error_free(e);
        return;
    }
    char pattern[] = "/tmp/lumo-logind-XXXXXX.log";
    // The 4 is the length of ".log", the suffix mkstemps keeps while it replaces the X's in
    // pattern itself.
    const int fd = mkstemps(pattern, 4);
    if (fd < 0) {
        error_ = "no log file";
        return;
    }
    close(fd);
    log_ = pattern;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_.c_str(), O_WRONLY | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log_.c_str(), O_WRONLY | O_APPEND, 0600);
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // Inherited bus addresses must go, so that the one added below is the only session bus the
        // mock can find.
        if (text.rfind("DBUS_", 0) != 0 && text.rfind("LD_PRELOAD", 0) != 0) env.push_back(text);
    }
    env.push_back("DBUS_SESSION_BUS_ADDRESS=" + address());
    std::vector<char*> envp;
    // These pointers reach into env's strings, so env must not change from here until the spawn.
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string parameters = answers;
    // --session puts the template on the bus named by DBUS_SESSION_BUS_ADDRESS, here the private
    // one.
    char* argv[] = {const_cast<char*>(kPython),
                    const_cast<char*>("-m"),
                    const_cast<char*>("dbusmock"),
                    const_cast<char*>("--session"),
                    const_cast<char*>("--template"),
                    const_cast<char*>("logind"),
                    const_cast<char*>("-p"),
                    parameters.data(),
                    nullptr};
    const int rc = spawnTiedToTest(&mock_, kPython, &actions, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // Back to -1, so the destructor signals and waits for no process.
        mock_ = -1;
        error_ = "cannot start python3 -m dbusmock";
        return;
    }
    // A successful spawn does not mean the mock is ready, so the bus is asked every 50 ms, for
    // about 20 seconds, whether the name has an owner. A failed call counts as not yet.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        GVariant* reply = g_dbus_connection_call_sync(
            connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
            g_variant_new("(s)", kName), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        gboolean owned = FALSE;
        if (reply) {
            g_variant_get(reply, "(b)", &owned);
            g_variant_unref(reply);
        }
        if (owned) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream log(log_);
    error_ = "the mock logind did not come up: " +
             std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
}

// Runs before bus_ is destroyed, so the bus object still exists while the connection closes and
// the mock stops. waitpid reaps the child, and the log goes only after its writer has ended.
MockLogind::~MockLogind() {
    if (connection_) {
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
    }
    if (mock_ > 0) {
        kill(mock_, SIGTERM);
        waitpid(mock_, nullptr, 0);
    }
    if (!log_.empty()) std::remove(log_.c_str());
}

// The mock answers with one (time, arguments) entry per recorded call, so the array's length is
// the count: two PowerOff calls give 2. -1 means the question failed, which differs from 0, never
// called.
int MockLogind::calls(const std::string& method) {
    if (!connection_) return -1;
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, kName, kPath, "org.freedesktop.DBus.Mock", "GetMethodCalls", g_variant_new("(s)", method.c_str()),
        G_VARIANT_TYPE("(a(tav))"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (!reply) return -1;
    GVariant* list = g_variant_get_child_value(reply, 0);
    const int n = static_cast<int>(g_variant_n_children(list));
    g_variant_unref(list);
    g_variant_unref(reply);
    return n;
}

#endif  // LUMO_E2E_HAVE_MOCK_NM
