/*
 * Turns the host's answer into flags in two steps: the text is parsed and must be an object, then
 * its members are read. Failure at either step yields all false.
 */
#include "Classes/Data/PowerActions.h"

#include <rapidjson/document.h>
#include "Classes/Data/HostJson.h"

PowerActions PowerActions::fromReply(const std::string& reply) {
    rapidjson::Document document;
    if (reply.empty() || !HostJson::parse(reply, document) || !document.IsObject()) return {};
    return fromObject(document);
}

PowerActions PowerActions::fromObject(const rapidjson::Value& object) {
    PowerActions actions;
    if (!object.IsObject()) return actions;
    // Each flag already holds false, the value for a member that cannot be read.
    HostJson::readBool(object, "powerOff", actions.powerOff);
    HostJson::readBool(object, "reboot", actions.reboot);
    HostJson::readBool(object, "suspend", actions.suspend);
    return actions;
}
