/*
 * Asks logind which power actions it permits, keeps the last complete answer and passes on the
 * actions requested. The constructor starts connecting; onBus() stores the connection and opens a
 * round of three questions, onAnswer() gathers the replies, and finish() publishes the result. The
 * callbacks run in the main context, so the state they share takes no lock. Calls under way are
 * counted in outstanding_, which the destructor waits on because their callbacks hold pointers to
 * this object.
 */
#include "host/linux/LogindPower.h"

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "host/common/BoxJson.h"
#include "host/common/PowerRequests.h"

namespace linux {

namespace {

bool cancelled(const GError* error) { return error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED); }

// A D-Bus error's name only: its message may say more than a log should.
std::string errorName(const GError* error) {
    // Null for an error raised locally and not by the other side of the bus; its message is then
    // used instead.
    gchar* name = error ? g_dbus_error_get_remote_error(error) : nullptr;
    std::string text = name ? name : (error ? error->message : "");
    g_free(name);
    return text;
}

}  // namespace

// Every asynchronous call holds one of these until its answer (or its
// cancellation) comes back on the UI thread.
struct LogindPower::Call {
    LogindPower* owner;
    Round* round;  // a question of a round, or null for an action
    // Selects which answer of the round to fill in; null for an action.
    bool Offer::*field;
    const char* method;
};

LogindPower::LogindPower(desktop::HostMessenger& messenger) : messenger_(messenger), cancellable_(g_cancellable_new()) {
    ++outstanding_;
    g_bus_get(G_BUS_TYPE_SYSTEM, cancellable_, &LogindPower::onBus, this);
}

LogindPower::~LogindPower() {
    // Cancelling comes first: pending calls then complete early, and the callbacks see it and
    // neither start a new round nor publish one.
    g_cancellable_cancel(cancellable_);
    // The cancelled calls report back through the main context; let them,
    // so that none is left holding memory.
    waitForAnswers();
    if (bus_) g_object_unref(bus_);
    g_object_unref(cancellable_);
}

void LogindPower::waitForAnswers() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (outstanding_ > 0 && std::chrono::steady_clock::now() < end) {
        // Handles what is ready without blocking. When nothing was, the short sleep keeps the loop
        // from spinning until the deadline.
        if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void LogindPower::onBus(GObject*, GAsyncResult* result, gpointer data) {
    auto* self = static_cast<LogindPower*>(data);
    --self->outstanding_;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_finish(result, &error);
    // The connection may have been obtained just before the cancellation, so both the error and
    // the cancellable are checked.
    if (cancelled(error) || g_cancellable_is_cancelled(self->cancellable_)) {
        if (bus) g_object_unref(bus);
        if (error) g_error_free(error);
        return;
    }
    if (!bus) {
        LUMO_LOGI("system host: no system bus (%s); the power menu offers nothing", error ? error->message : "");
        g_error_free(error);
        // An offer with everything false, not an absent one, so actionsReply() stops returning the
        // empty string.
        self->known_ = Offer{};
        return;
    }
    // A system bus that goes away must not take the launcher with it.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    self->bus_ = bus;
    self->refresh();
}

std::string LogindPower::actionsReply() {
    refresh();
    return known_ ? replyFor(*known_) : std::string();
}

std::string LogindPower::replyFor(const Offer& offer) {
    return desktop::powerActionsReply(offer.powerOff, offer.reboot, offer.suspend);
}

void LogindPower::refresh() {
    if (!bus_) return;
    // Requests made during a round collapse into one: three of them still cause a single further
    // round.
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    refreshing_ = true;
    // Owned by the callbacks and freed after the last answer. No answer is handled before control
    // returns to the main context, so pending reaches 3 first.
    auto* round = new Round{};
    ask(round, "CanPowerOff", &Offer::powerOff);
    ask(round, "CanReboot", &Offer::reboot);
    ask(round, "CanSuspend", &Offer::suspend);
}

void LogindPower::ask(Round* round, const char* method, bool Offer::*field) {
    ++outstanding_;
    ++round->pending;
    g_dbus_connection_call(bus_, kService, kPath, kManagerIface, method, nullptr, G_VARIANT_TYPE("(s)"),
                           G_DBUS_CALL_FLAGS_NONE, kTimeoutMs, cancellable_, &LogindPower::onAnswer,
                           new Call{this, round, field, method});
}

void LogindPower::onAnswer(GObject* source, GAsyncResult* result, gpointer data) {
    auto* call = static_cast<Call*>(data);
    LogindPower* self = call->owner;
    --self->outstanding_;
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    Round* round = call->round;
    if (reply) {
        // The string is borrowed from the reply and must be compared before the reply is released.
        // A failed call leaves the field at false, so that action is not offered.
        const gchar* answer = nullptr;
        g_variant_get(reply, "(&s)", &answer);
        round->offer.*(call->field) = g_strcmp0(answer, "yes") == 0;
        g_variant_unref(reply);
    } else if (!cancelled(error)) {
        LUMO_LOGI("system host: logind %s: %s", call->method, errorName(error).c_str());
    }
    if (error) g_error_free(error);
    delete call;
    // Answers may come in any order; the one that takes pending from 1 to 0 closes the round.
    if (--round->pending > 0) return;
    if (g_cancellable_is_cancelled(self->cancellable_)) {
        delete round;
        return;
    }
    self->finish(round);
}

void LogindPower::finish(Round* round) {
    const Offer offer = round->offer;
    delete round;
    refreshing_ = false;
    // The first finished round counts as a change even when it offers nothing, since known_ has no
    // value yet.
    const bool changed = !known_ || !(*known_ == offer);
    known_ = offer;
    if (changed) {
        messenger_.send(desktop::BoxJson::message("power", "powerActions", [&](desktop::BoxJson::Writer& w) {
            desktop::BoxJson::boolean(w, "powerOff", offer.powerOff);
            desktop::BoxJson::boolean(w, "reboot", offer.reboot);
            desktop::BoxJson::boolean(w, "suspend", offer.suspend);
        }));
    }
    // Cleared before the new round starts; left set, it would make every round start another.
    if (refreshAgain_) {
        refreshAgain_ = false;
        refresh();
    }
}

void LogindPower::act(const char* method) {
    if (!bus_) {
        LUMO_LOGW("system host: no logind on the system bus; %s is not possible", method);
        return;
    }
    ++outstanding_;
    // Not interactive: a box has nobody to type a password into a prompt.
    g_dbus_connection_call(bus_, kService, kPath, kManagerIface, method, g_variant_new("(b)", FALSE), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, kTimeoutMs, cancellable_, &LogindPower::onDone,
                           new Call{this, nullptr, nullptr, method});
}

// Success is silent and failure is only logged; the launcher gets no message from here.
void LogindPower::onDone(GObject* source, GAsyncResult* result, gpointer data) {
    auto* call = static_cast<Call*>(data);
    --call->owner->outstanding_;
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (reply) g_variant_unref(reply);
    if (error && !cancelled(error)) {
        LUMO_LOGW("system host: logind %s failed: %s", call->method, errorName(error).c_str());
    }
    if (error) g_error_free(error);
    delete call;
}

}  // namespace linux
