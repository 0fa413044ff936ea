/*
 * Writes the request as it is built: the constructor leaves the root object open, every argument
 * that is written passes openData() first, and text() closes whatever is still open. The two flags
 * keep the braces balanced whatever the number of arguments.
 */
#include "Classes/Data/HostRequest.h"

HostRequest::HostRequest(const char* module, const char* method) : writer_(buffer_) {
    writer_.StartObject();
    writer_.Key("module");
    writer_.String(module);
    writer_.Key("method");
    writer_.String(method);
}

bool HostRequest::openData() {
    if (finished_) {
        return false;
    }
    if (!dataOpen_) {
        writer_.Key("data");
        writer_.StartObject();
        dataOpen_ = true;
    }
    return true;
}

HostRequest& HostRequest::addString(const char* key, const std::string& value) {
    if (!openData()) {
        return *this;
    }
    writer_.Key(key);
    // The explicit length keeps a value that contains a zero byte whole.
    writer_.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    return *this;
}

HostRequest& HostRequest::addOptionalString(const char* key, const char* value) {
    return value ? addString(key, value) : *this;
}

HostRequest& HostRequest::addInt(const char* key, int value) {
    if (!openData()) {
        return *this;
    }
    writer_.Key(key);
    writer_.Int(value);
    return *this;
}

HostRequest& HostRequest::addBool(const char* key, bool value) {
    if (!openData()) {
        return *this;
    }
    writer_.Key(key);
    writer_.Bool(value);
    return *this;
}

// Closes the inner object before the root. finished_ makes a repeated call return the same text
// instead of writing more closing braces.
std::string HostRequest::text() {
    if (!finished_) {
        if (dataOpen_) {
            writer_.EndObject();
        }
        writer_.EndObject();
        finished_ = true;
    }
    return std::string(buffer_.GetString(), buffer_.GetSize());
}
