/*
 * Builds the menu reply from the three stored flags, passed by position as power off, reboot,
 * suspend; the actions only log and change no member.
 */
#include "host/desktop/BoxPower.h"

#include "engine/core/Log.h"
#include "host/common/PowerRequests.h"

namespace desktop {

std::string BoxPower::actionsReply() const {
    return powerActionsReply(config_.powerOff, config_.reboot, config_.suspend);
}

void BoxPower::powerOff() const { LUMO_LOGW("box: power off asked (a simulated box stays on)"); }

void BoxPower::reboot() const { LUMO_LOGW("box: restart asked (a simulated box stays on)"); }

void BoxPower::suspend() const { LUMO_LOGW("box: sleep asked (a simulated box stays on)"); }

}  // namespace desktop
