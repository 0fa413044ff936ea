#pragma once
// PowerActions: what the box can do to itself from the power menu, as its
// host says: power off, restart, sleep. The host answers the request
// "power/getPowerActions" and may report a fresher answer later with the
// message {"module":"power","action":"powerActions","data":{…}}, both as
//
//   {"powerOff":true,"reboot":true,"suspend":false}
//
// A member that is missing or not a boolean counts as false: a host that
// does not know the request (it answers "") offers nothing.

#include <string>

#include <rapidjson/fwd.h>

struct PowerActions {
    bool powerOff = false;
    bool reboot = false;
    bool suspend = false;

    bool any() const { return powerOff || reboot || suspend; }
    bool operator==(const PowerActions&) const = default;

    // From a reply text; all false when it is not a JSON object.
    static PowerActions fromReply(const std::string& reply);
    // From the members of a JSON object.
    static PowerActions fromObject(const rapidjson::Value& object);
};
