/*
 * Removes the system package that owns a desktop entry through a chain of asynchronous D-Bus
 * calls: connect, open a transaction, search for the owner, open a second transaction, remove.
 * start() creates a Job that travels through the callbacks as their user data and holds the state.
 * A transaction's outcome is taken from its Finished signal, not from the reply to the method
 * call. Every path leads to end(), which closes the job once and frees it when no call is pending.
 * The messenger must outlive the job.
 */
#include "host/linux/PackageKitRemoval.h"

#include <gio/gio.h>

#include <vector>

#include "engine/core/Log.h"
#include "host/linux/AppRemoval.h"

namespace linux {
namespace {

constexpr const char* kService = "org.freedesktop.PackageKit";
constexpr const char* kPath = "/org/freedesktop/PackageKit";
constexpr const char* kIface = "org.freedesktop.PackageKit";
constexpr const char* kTransactionIface = "org.freedesktop.PackageKit.Transaction";
constexpr guint64 kFilterInstalled = 1u << 2;  // PK_FILTER_ENUM_INSTALLED
constexpr guint32 kExitSuccess = 1;            // PK_EXIT_ENUM_SUCCESS

// The two transactions share their callbacks, which use this to tell them apart. It also picks the
// status for a refused call: kSystemPackage until the removal begins, kFailed after that.
enum class Step { Connecting, Searching, Removing };

struct Job {
    desktop::HostMessenger* messenger;
    std::string pkgName, id, entryPath;
    GDBusConnection* bus = nullptr;
    Step step = Step::Connecting;
    std::string transaction;
    guint subscription = 0;
    guint timer = 0;
    // Filled by the search and handed to RemovePackages.
    std::vector<std::string> packages;
    std::string error;
    int pending = 0;        // asynchronous calls under way
    bool finished = false;  // the outcome was reported

    ~Job() {
        if (bus) {
            // The connection was opened for this job alone, so closing it disturbs no other user
            // of the system bus.
            g_dbus_connection_close(bus, nullptr, nullptr, nullptr);
            g_object_unref(bus);
        }
    }
};

// Reports the outcome once; the job goes when no call of its is under way.
void end(Job* job, const char* status) {
    // end() runs again when a late answer arrives for a finished job; then only the check for
    // deletion is left to do.
    if (!job->finished) {
        job->finished = true;
        if (status) AppRemoval(*job->messenger).report(job->pkgName, status);
        // The subscription and the timer hold the bare job pointer, so both must go before the job
        // can be deleted.
        if (job->subscription) g_dbus_connection_signal_unsubscribe(job->bus, job->subscription);
        job->subscription = 0;
        if (job->timer) g_source_remove(job->timer);
        job->timer = 0;
    }
    // A timeout while CreateTransaction is under way finds pending at 1, so the job stays until
    // answered() brings it to 0. Callers must not touch the job after end().
    if (job->pending == 0) delete job;
}

// A call's answer came: false when the job had already ended.
bool answered(Job* job) {
    // Matches the increment made before the call was started, so it must run once per answer.
    // After false the job may already be deleted.
    --job->pending;
    if (!job->finished) return true;
    end(job, nullptr);
    return false;
}

// The end of a call of `job`: its reply (null with `error` set when it
// failed). False, with nothing left to free, when the job had already ended.
bool finishCall(Job* job, GObject* source, GAsyncResult* result, GVariant*& reply, GError*& error) {
    // The call is finished even for an ended job, because the reply or error it yields has to be
    // freed.
    reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (answered(job)) return true;
    if (reply) g_variant_unref(reply);
    g_clear_error(&error);
    return false;
}

void createTransaction(Job* job);

void onTransactionSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* member,
                         GVariant* args, gpointer data) {
    auto* job = static_cast<Job*>(data);
    const std::string name = member;
    // The signature is checked before unpacking, so a signal of another shape is ignored.
    if (name == "Package" && g_variant_is_of_type(args, G_VARIANT_TYPE("(uss)"))) {
        const gchar* packageId = nullptr;
        g_variant_get(args, "(u&s&s)", nullptr, &packageId, nullptr);
        // Package signals during the removal are appended too, so front() remains the first
        // package the search found.
        job->packages.emplace_back(packageId);
    } else if (name == "ErrorCode" && g_variant_is_of_type(args, G_VARIANT_TYPE("(us)"))) {
        const gchar* details = nullptr;
        g_variant_get(args, "(u&s)", nullptr, &details);
        // Only remembered for the log; Finished decides the outcome.
        job->error = details;
    } else if (name == "Finished" && g_variant_is_of_type(args, G_VARIANT_TYPE("(uu)"))) {
        guint32 exit = 0;
        g_variant_get(args, "(uu)", &exit, nullptr);
        // This transaction is over, and the field is needed for the subscription to the next one.
        g_dbus_connection_signal_unsubscribe(job->bus, job->subscription);
        job->subscription = 0;
        if (job->step == Step::Searching) {
            // A search can succeed and still find no owner, so the empty list is checked as well.
            if (exit != kExitSuccess || job->packages.empty()) {
                LUMO_LOGW("system host: deleteApp: no package owns %s; it is left installed", job->entryPath.c_str());
                end(job, AppRemoval::kSystemPackage);
                return;
            }
            // The step changes before the second transaction is requested, so that onTransaction()
            // will send RemovePackages and not search again.
            job->step = Step::Removing;
            createTransaction(job);
            return;
        }
        if (exit != kExitSuccess) {
            LUMO_LOGW("system host: deleteApp: PackageKit did not remove %s: %s", job->packages.front().c_str(),
                      job->error.empty() ? "cancelled" : job->error.c_str());
            end(job, AppRemoval::kFailed);
            return;
        }
        LUMO_LOGI("system host: PackageKit removed %s", job->packages.front().c_str());
        end(job, nullptr);  // the entry's going reports it
    }
}

// Finished may overtake this reply and end the job; finishCall() then returns false and nothing
// more is done here.
void onStepCalled(GObject* source, GAsyncResult* result, gpointer data) {
    auto* job = static_cast<Job*>(data);
    GError* error = nullptr;
    GVariant* reply = nullptr;
    if (!finishCall(job, source, result, reply, error)) return;
    if (reply) {
        g_variant_unref(reply);
        return;  // the outcome comes as Finished
    }
    LUMO_LOGW("system host: deleteApp: PackageKit refused: %s", error ? error->message : "?");
    g_clear_error(&error);
    end(job, job->step == Step::Removing ? AppRemoval::kFailed : AppRemoval::kSystemPackage);
}

void onTransaction(GObject* source, GAsyncResult* result, gpointer data) {
    auto* job = static_cast<Job*>(data);
    GError* error = nullptr;
    GVariant* reply = nullptr;
    if (!finishCall(job, source, result, reply, error)) return;
    if (!reply) {
        // No PackageKit on this system (or it does not answer).
        LUMO_LOGW(
            "system host: deleteApp: %s is a system package and PackageKit is not there (%s); it is left "
            "installed",
            job->id.c_str(), error ? error->message : "?");
        g_clear_error(&error);
        end(job, job->step == Step::Removing ? AppRemoval::kFailed : AppRemoval::kSystemPackage);
        return;
    }
    const gchar* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    // The path is borrowed from the reply, so it is copied before the reply is released.
    job->transaction = path;
    g_variant_unref(reply);
    // An error text from the search must not be logged as the reason a removal failed.
    job->error.clear();
    // Subscribed before the call: its signals may come before its reply.
    job->subscription =
        g_dbus_connection_signal_subscribe(job->bus, nullptr, kTransactionIface, nullptr, job->transaction.c_str(),
                                           nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &onTransactionSignal, job, nullptr);
    GVariant* args = nullptr;
    const char* method = nullptr;
    if (job->step == Step::Searching) {
        // The ^as format copies the strings into the variant, so this array and the one in the
        // other branch may go out of scope before the call.
        const gchar* files[] = {job->entryPath.c_str(), nullptr};
        args = g_variant_new("(t^as)", kFilterInstalled, files);
        method = "SearchFiles";
    } else {
        std::vector<const gchar*> ids;
        for (const std::string& p : job->packages) ids.push_back(p.c_str());
        ids.push_back(nullptr);
        // The two FALSE values are allow_deps and autoremove: packages that depend on this one are
        // not taken along, and its own dependencies stay.
        args = g_variant_new("(t^asbb)", guint64(0), ids.data(), FALSE, FALSE);
        method = "RemovePackages";
        AppRemoval(*job->messenger).report(job->pkgName, AppRemoval::kRemoving);
    }
    ++job->pending;
    g_dbus_connection_call(job->bus, kService, job->transaction.c_str(), kTransactionIface, method, args, nullptr,
                           G_DBUS_CALL_FLAGS_NONE, PackageKitRemoval::kCallTimeoutMs, nullptr, &onStepCalled, job);
}

void createTransaction(Job* job) {
    ++job->pending;
    g_dbus_connection_call(job->bus, kService, kPath, kIface, "CreateTransaction", nullptr, G_VARIANT_TYPE("(o)"),
                           G_DBUS_CALL_FLAGS_NONE, PackageKitRemoval::kCallTimeoutMs, nullptr, &onTransaction, job);
}

void onConnected(GObject*, GAsyncResult* result, gpointer data) {
    auto* job = static_cast<Job*>(data);
    GError* error = nullptr;
    // Stored in the job before the check below, so a connection that arrives after the timeout is
    // closed by the job's destructor.
    job->bus = g_dbus_connection_new_for_address_finish(result, &error);
    if (!answered(job)) {
        g_clear_error(&error);
        return;
    }
    if (!job->bus) {
        LUMO_LOGW("system host: deleteApp: %s is a system package; no system bus (%s); it is left installed",
                  job->id.c_str(), error ? error->message : "?");
        g_clear_error(&error);
        end(job, AppRemoval::kSystemPackage);
        return;
    }
    g_dbus_connection_set_exit_on_close(job->bus, FALSE);
    job->step = Step::Searching;
    createTransaction(job);
}

// The timer is set once in start() and not restarted, so it limits the whole chain and not a
// single step.
gboolean onTimeout(gpointer data) {
    auto* job = static_cast<Job*>(data);
    // Cleared so that end() does not remove this source as well; the return value does that.
    job->timer = 0;
    LUMO_LOGW("system host: deleteApp: PackageKit did not finish removing %s in time", job->id.c_str());
    end(job, AppRemoval::kFailed);
    return G_SOURCE_REMOVE;
}

// False when the bus address is a socket file that is not there (no system
// bus at all): said at once, without a connection attempt.
bool mayBeThere(const std::string& address) {
    const std::string prefix = "unix:path=";
    // Other kinds of address cannot be checked by a file test, so they go on to the connection
    // attempt.
    if (address.rfind(prefix, 0) != 0) return true;
    std::string path = address.substr(prefix.size());
    // Cuts off further options and alternative addresses: "unix:path=/run/bus,guid=1" gives
    // "/run/bus".
    path = path.substr(0, path.find_first_of(",;"));
    return g_file_test(path.c_str(), G_FILE_TEST_EXISTS);
}

}  // namespace

void PackageKitRemoval::start(desktop::HostMessenger& messenger, const std::string& pkgName, const std::string& id,
                              const std::string& entryPath) {
    // On the heap because start() returns before the first answer arrives; end() deletes it.
    auto* job = new Job;
    job->messenger = &messenger;
    job->pkgName = pkgName;
    job->id = id;
    job->entryPath = entryPath;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, nullptr);
    if (!address || !mayBeThere(address)) {
        LUMO_LOGW("system host: deleteApp: %s is a system package and there is no system bus; it is left installed",
                  id.c_str());
        g_free(address);
        // Nothing is pending yet, so this deletes the job at once.
        end(job, AppRemoval::kSystemPackage);
        return;
    }
    job->timer = g_timeout_add(kStepTimeoutMs, &onTimeout, job);
    // The message bus flag makes GIO introduce itself to the bus daemon, which must happen before
    // other calls are accepted.
    auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    ++job->pending;
    g_dbus_connection_new_for_address(address, flags, nullptr, nullptr, &onConnected, job);
    g_free(address);
}

}  // namespace linux
