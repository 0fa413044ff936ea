// PlatformInterface: the screen saver's delay and the power menu's requests.
#include <charconv>

#include "Classes/Data/HostRequest.h"
#include "Classes/Data/PlatformInterface.h"

// The reply counts only when all of it is a plain number in range: "15" gives 15, while "", "15
// min", " 15", "+15" or a number too big for int fall back to the default. 0 is accepted.
int PlatformInterface::getScreenSaverMinutes() {
    HostRequest r("common", "getScreenSaverMinutes");
    const std::string reply = send(r);
    int minutes = -1;
    const char* end = reply.data() + reply.size();
    const auto [rest, error] = std::from_chars(reply.data(), end, minutes);
    if (reply.empty() || error != std::errc() || rest != end || minutes < 0 || minutes > kMaxScreenSaverMinutes) {
        return kDefaultScreenSaverMinutes;
    }
    return minutes;
}

PowerActions PlatformInterface::getPowerActions() {
    HostRequest r("power", "getPowerActions");
    return PowerActions::fromReply(send(r));
}

// The host's reply is dropped, so the caller gets no sign of success or failure; reboot and
// suspend work the same way.
void PlatformInterface::powerOff() {
    HostRequest r("power", "powerOff");
    send(r);
}

void PlatformInterface::reboot() {
    HostRequest r("power", "reboot");
    send(r);
}

void PlatformInterface::suspend() {
    HostRequest r("power", "suspend");
    send(r);
}
