/*
 * Builds compact JSON texts in memory with a RapidJSON writer. The envelope functions open the
 * objects, hand the writer to the caller's fill and close what they opened, and the list form is
 * the data form with one array inside. A fill therefore has to write whole members, or whole
 * elements for a list, and leave nothing open.
 */
#include "host/common/BoxJson.h"

#include <utility>

namespace desktop {

std::string BoxJson::message(const char* module, const char* action, const Fill& fill) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    string(w, "module", module);
    string(w, "action", action);
    w.Key("data");
    w.StartObject();
    // An empty fill is allowed and gives "data":{}, so the member is there even when a message
    // carries nothing.
    if (fill) fill(w);
    w.EndObject();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string BoxJson::dataReply(const Fill& fill) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("data");
    w.StartObject();
    if (fill) fill(w);
    w.EndObject();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string BoxJson::listReply(const Fill& each) {
    return dataReply([&](Writer& w) {
        w.Key("list");
        w.StartArray();
        if (each) each(w);
        w.EndArray();
    });
}

void BoxJson::writeApp(Writer& w, const BoxApp& app, bool withExec) {
    w.StartObject();
    writeAppMembers(w, app);
    if (withExec) string(w, "exec", app.exec);
    w.EndObject();
}

void BoxJson::writeAppMembers(Writer& w, const BoxApp& app) {
    string(w, "pkgName", app.pkgName);
    string(w, "className", app.className);
    string(w, "label", app.label);
    string(w, "iconPath", app.iconPath);
    number(w, "type", app.type);
    string(w, "verName", app.verName);
    number(w, "verCode", app.verCode);
}

void BoxJson::string(Writer& w, const char* key, const std::string& value) {
    w.Key(key);
    // The length is passed on, so a value with a zero byte inside is written whole, with that byte
    // escaped.
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

void BoxJson::number(Writer& w, const char* key, int value) {
    w.Key(key);
    w.Int(value);
}

void BoxJson::boolean(Writer& w, const char* key, bool value) {
    w.Key(key);
    w.Bool(value);
}

std::string BoxJson::boxInfoReply(const BoxInfo& info) {
    return dataReply([&info](Writer& w) {
        // The table holds pointers into info, which is enough because dataReply runs the fill
        // before it returns.
        const std::pair<const char*, const std::string*> members[] = {
            {"model", &info.model}, {"version", &info.version}, {"forum", &info.forum},
            {"group", &info.group}, {"phone", &info.phone},
        };
        for (const auto& [key, value] : members) {
            if (!value->empty()) string(w, key, *value);
        }
    });
}

}  // namespace desktop
