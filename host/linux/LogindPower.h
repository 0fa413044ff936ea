#pragma once
// LogindPower: the system host's power menu, through systemd-logind on the
// system bus (org.freedesktop.login1): CanPowerOff / CanReboot / CanSuspend
// say what is offered (only what logind answers "yes" to: "challenge" would
// need an authentication agent a TV does not have), PowerOff / Reboot /
// Suspend do it.
//
// Every call is asynchronous: nothing here waits for the bus on the UI
// thread. Answers arrive through the thread's default GLib main context,
// which SystemHost::update() iterates. The offer is asked for at start and
// again each time the launcher asks; the reply is the last answer known
// ("" before the first), and a new answer that differs from it is sent as
// the message {"module":"power","action":"powerActions","data":{…}}.
// Without logind (no system bus, nobody owning the name) nothing is offered.

#include <gio/gio.h>

#include <optional>
#include <string>

#include "host/common/HostMessenger.h"

namespace linux {

class LogindPower {
public:
    static constexpr const char* kService = "org.freedesktop.login1";
    static constexpr const char* kPath = "/org/freedesktop/login1";
    static constexpr const char* kManagerIface = "org.freedesktop.login1.Manager";
    static constexpr int kTimeoutMs = 10000;

    explicit LogindPower(desktop::HostMessenger& messenger);
    ~LogindPower();
    LogindPower(const LogindPower&) = delete;
    LogindPower& operator=(const LogindPower&) = delete;

    std::string actionsReply();
    // Lets the calls on their way come back (at most a few seconds), so a
    // headless run in simulated time sees logind's answers at once.
    void waitForAnswers();
    void powerOff() { act("PowerOff"); }
    void reboot() { act("Reboot"); }
    void suspend() { act("Suspend"); }

private:
    struct Offer {
        bool powerOff = false;
        bool reboot = false;
        bool suspend = false;
        bool operator==(const Offer&) const = default;
    };
    // One round of the three questions; answers are counted in.
    struct Round {
        Offer offer;
        int pending = 0;
    };
    struct Call;

    void refresh();
    void ask(Round* round, const char* method, bool Offer::*field);
    void finish(Round* round);
    void act(const char* method);
    static std::string replyFor(const Offer& offer);
    static void onBus(GObject* source, GAsyncResult* result, gpointer data);
    static void onAnswer(GObject* source, GAsyncResult* result, gpointer data);
    static void onDone(GObject* source, GAsyncResult* result, gpointer data);

    desktop::HostMessenger& messenger_;
    GCancellable* cancellable_;
    GDBusConnection* bus_ = nullptr;
    bool connecting_ = false;
    bool refreshing_ = false;
    bool refreshAgain_ = false;
    std::optional<Offer> known_;
    int outstanding_ = 0;  // calls whose answer has not come back yet
};

}  // namespace linux
