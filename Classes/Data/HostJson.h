#pragma once
// Reading the host's JSON texts: parsing without recursion, and typed member
// reads that leave the target untouched when a member is absent or of another
// type, so a malformed text only ever yields defaults.

#include <string>
#include <string_view>

#include "rapidjson/document.h"

class HostJson {
public:
    // Parses `text` (which may hold NUL bytes) iteratively, so deeply nested
    // input cannot exhaust the stack. False when it is not one JSON value.
    static bool parse(const std::string& text, rapidjson::Document& document);

    // The member `name` of `object` when `object` is an object that has it.
    static const rapidjson::Value* member(const rapidjson::Value& object, const char* name);
    // The member when it is itself an object.
    static const rapidjson::Value* objectMember(const rapidjson::Value& object, const char* name);

    // Typed reads: true when the member exists with that JSON type.
    static bool readString(const rapidjson::Value& object, const char* name, std::string& out);
    // Any JSON number, truncated toward zero and clamped to the target's range.
    static bool readInt(const rapidjson::Value& object, const char* name, int& out);
    static bool readLong(const rapidjson::Value& object, const char* name, long& out);
    // True only for the literal true; false for the literal false.
    static bool readBool(const rapidjson::Value& object, const char* name, bool& out);

    // The decimal integer at the start of `text` (optional spaces and sign,
    // then digits), clamped to the range of long; 0 when there is none.
    static long leadingInteger(std::string_view text);
    // The first 10 characters read as a decimal integer: the host sends times
    // in milliseconds since 1970, and cutting to 10 digits gives seconds.
    static long secondsFromMillisText(std::string_view text);
};
