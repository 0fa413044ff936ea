#pragma once
// BoxInfo: what the host says about the box for the about page, from the
// request common/getBoxInfo, answered with
//
//   {"data":{"model":"Lumo Box S1","version":"9.0",
//            "forum":"bbs.example.com","group":"123456","phone":"400-123-4567"}}
//
// Every member is optional; a host that does not know the request answers
// "" and every field stays empty (the page then shows none of them).

#include <string>

class BoxInfo {
public:
    std::string model;    // the box's model name
    std::string version;  // the box's system version
    std::string forum;    // support lines
    std::string group;
    std::string phone;

    // The fields of a getBoxInfo reply; strings only, anything else ignored.
    static BoxInfo fromReply(const std::string& reply);
    // Asks the host.
    static BoxInfo fromHost();
    // The launcher's own version, as the build defines it ("1.0.0").
    static const char* launcherVersion();
    // The localised text of `key` with "{value}" replaced by `value`.
    static std::string textWithValue(const char* key, const std::string& value);
};
