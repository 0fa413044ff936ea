#pragma once
// The "power" module's request rows and the screen saver's delay, shared by
// every host. `power` answers what the box can do now and does it:
//
//   std::string actionsReply();   // {"powerOff":…,"reboot":…,"suspend":…}
//   void powerOff(); void reboot(); void suspend();
//
//   addPowerRequests(requests_, *power_);
//   addScreenSaverRequest(requests_, config_.screenSaverMinutes);
//
// `power` must outlive the table.

#include <string>

#include "host/common/RequestArgs.h"
#include "host/common/RequestTable.h"

namespace desktop {

// The launcher's own default when a host has no setting.
constexpr int kDefaultScreenSaverMinutes = 10;
// The longest delay a setting may give (a day); 0 is off.
constexpr int kMaxScreenSaverMinutes = 24 * 60;

template <typename Power>
void addPowerRequests(RequestTable& table, Power& power) {
    Power* p = &power;
    const std::string none;
    table.on("power", "getPowerActions", [p](const RequestArgs&) { return p->actionsReply(); });
    table.on("power", "powerOff", [p, none](const RequestArgs&) {
        p->powerOff();
        return none;
    });
    table.on("power", "reboot", [p, none](const RequestArgs&) {
        p->reboot();
        return none;
    });
    table.on("power", "suspend", [p, none](const RequestArgs&) {
        p->suspend();
        return none;
    });
}

// "common/getScreenSaverMinutes": minutes without a key before the
// launcher's screen saver starts, 0 for never.
inline void addScreenSaverRequest(RequestTable& table, int minutes) {
    table.on("common", "getScreenSaverMinutes", [minutes](const RequestArgs&) { return std::to_string(minutes); });
}

// The reply text of a power-actions answer.
inline std::string powerActionsReply(bool powerOff, bool reboot, bool suspend) {
    auto flag = [](bool b) { return b ? "true" : "false"; };
    return std::string("{\"powerOff\":") + flag(powerOff) + ",\"reboot\":" + flag(reboot) +
           ",\"suspend\":" + flag(suspend) + "}";
}

}  // namespace desktop
