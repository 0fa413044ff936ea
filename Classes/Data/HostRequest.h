#pragma once
// HostRequest: builds one request text of the host channel, compact and with
// members in the order they are added:
//
//   {"module":"app","method":"openApp","data":{"pkgName":"…","className":"…"}}
//
// The first add*() opens the "data" object; a request with no arguments has
// no "data" member. Strings are escaped by the JSON writer, so no argument
// can add or change members of the request.

#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

class HostRequest {
public:
    HostRequest(const char* module, const char* method);

    HostRequest& addString(const char* key, const std::string& value);
    // A null value leaves the member out.
    HostRequest& addOptionalString(const char* key, const char* value);
    HostRequest& addInt(const char* key, int value);
    HostRequest& addBool(const char* key, bool value);

    // The finished text; later add*() calls are ignored.
    std::string text();

private:
    bool openData();  // false once finished

    rapidjson::StringBuffer buffer_;
    rapidjson::Writer<rapidjson::StringBuffer> writer_;
    bool dataOpen_ = false;
    bool finished_ = false;
};
