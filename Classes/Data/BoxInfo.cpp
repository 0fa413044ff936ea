/*
 * Reads box details from the host's JSON reply and puts values into localised texts. fromHost()
 * passes the host's answer to fromReply(), which starts from empty fields and returns them so when
 * the reply is not an object holding a "data" object.
 */
#include "Classes/Data/BoxInfo.h"

#include <rapidjson/document.h>
#include "Classes/Data/HostJson.h"
#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"

#ifndef LUMO_LAUNCHER_VERSION
// A version defined by the build takes precedence over this fallback.
#define LUMO_LAUNCHER_VERSION "0.0.0"
#endif

BoxInfo BoxInfo::fromReply(const std::string& reply) {
    BoxInfo info;
    rapidjson::Document doc;
    doc.Parse(reply.c_str(), reply.size());
    if (doc.HasParseError() || !doc.IsObject()) return info;
    const rapidjson::Value* data = HostJson::objectMember(doc, "data");
    if (!data) return info;
    HostJson::readString(*data, "model", info.model);
    HostJson::readString(*data, "version", info.version);
    HostJson::readString(*data, "forum", info.forum);
    HostJson::readString(*data, "group", info.group);
    HostJson::readString(*data, "phone", info.phone);
    return info;
}

BoxInfo BoxInfo::fromHost() { return fromReply(PlatformInterface::getInstance()->getBoxInfo()); }

const char* BoxInfo::launcherVersion() { return LUMO_LAUNCHER_VERSION; }

std::string BoxInfo::textWithValue(const char* key, const std::string& value) {
    std::string text = localText(key);
    const size_t at = text.find("{value}");
    // A text without the placeholder still shows its value: "Model" with "S1" gives "Model S1".
    // Otherwise the 7 characters of the first "{value}" are replaced.
    if (at == std::string::npos) return text + " " + value;
    return text.replace(at, 7, value);
}
