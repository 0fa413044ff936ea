#pragma once
// BoxJson: the JSON texts the box writes, compact, members in the order the
// launcher's parsers list them. A host message is
//   {"module":"app","action":"onAppAdd","data":{...}}
// and a reply with records is {"data":{"list":[...]}}.

#include <functional>
#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include "host/common/BoxConfig.h"

namespace desktop {

class BoxJson {
public:
    using Writer = rapidjson::Writer<rapidjson::StringBuffer>;
    using Fill = std::function<void(Writer&)>;

    // `fill` writes the members of "data" (the object is opened for it).
    static std::string message(const char* module, const char* action, const Fill& fill);
    // {"data":{...}}
    static std::string dataReply(const Fill& fill);
    // {"data":{"list":[...]}}, `each` writing the elements.
    static std::string listReply(const Fill& each);

    // An application record: pkgName, className, label, iconPath, type,
    // verName, verCode, and exec when asked for (the state file keeps it;
    // the launcher never sees it).
    static void writeApp(Writer& w, const BoxApp& app, bool withExec);
    // The same members without the enclosing object (a message's "data").
    static void writeAppMembers(Writer& w, const BoxApp& app);
    static void string(Writer& w, const char* key, const std::string& value);

    // What common/getBoxInfo answers: {"data":{"model":…,"version":…,
    // "forum":…,"group":…,"phone":…}}, empty members left out.
    struct BoxInfo {
        std::string model, version, forum, group, phone;
    };
    static std::string boxInfoReply(const BoxInfo& info);
    static void number(Writer& w, const char* key, int value);
    static void boolean(Writer& w, const char* key, bool value);
};

}  // namespace desktop
