#pragma once
// Reading the host's JSON texts: parsing without recursion, and typed member
// reads that leave the target untouched when a member is absent or of another
// type, so a malformed text only ever yields defaults.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

class HostJson {
public:
    // Parses `text` (which may hold NUL bytes) iteratively, so deeply nested
    // input cannot exhaust the stack. False when it is not one JSON value.
    static bool parse(const std::string& text, rapidjson::Document& document);
    // The same, parsing in place: strings are decoded into `text` itself and
    // the document's strings point into it, so `text` must outlive the
    // document and is no longer the JSON text afterwards. Saves copying every
    // string out of the text.
    static bool parseInPlace(std::string& text, rapidjson::Document& document);

    // Turns every \u escape of half a surrogate pair that has not its other
    // half beside it into \ufffd (the replacement character), so the text
    // parses with that character in place of the broken one. Other text
    // stays as it is.
    static void replaceLoneSurrogates(std::string& text);

    // The member `name` of `object` when `object` is an object that has it.
    static const rapidjson::Value* member(const rapidjson::Value& object, const char* name);
    // The member when it is itself an object.
    static const rapidjson::Value* objectMember(const rapidjson::Value& object, const char* name);

    // Typed reads: true when the member exists with that JSON type. A
    // string is copied out of the document once: move it on from `out`.
    static bool readString(const rapidjson::Value& object, const char* name, std::string& out);
    // Any JSON number, truncated toward zero and clamped to the target's range.
    static bool readInt(const rapidjson::Value& object, const char* name, int& out);
    static bool readInt64(const rapidjson::Value& object, const char* name, int64_t& out);
    // True only for the literal true; false for the literal false.
    static bool readBool(const rapidjson::Value& object, const char* name, bool& out);
    // The same reads of a value itself.
    static bool asString(const rapidjson::Value& value, std::string& out);
    static bool asInt(const rapidjson::Value& value, int& out);

    // Walks the members of `object` once and calls read(i, value) for each
    // name in `names` that it has, with the value of the first member of
    // that name (the one member() finds). For records of many fields, where
    // a look-up per field would walk the members again each time.
    template <size_t N, typename Read>
    static void readNamed(const rapidjson::Value& object, const std::string_view (&names)[N], Read read) {
        static_assert(N <= 32, "one bit per name");
        if (!object.IsObject()) {
            return;
        }
        uint32_t seen = 0;
        for (const auto& m : object.GetObject()) {
            const std::string_view name(m.name.GetString(), m.name.GetStringLength());
            for (size_t i = 0; i < N; ++i) {
                if (name == names[i]) {
                    if (!(seen & (1u << i))) {
                        seen |= 1u << i;
                        read(i, m.value);
                    }
                    break;
                }
            }
        }
    }

    // The decimal integer at the start of `text` (optional spaces and sign,
    // then digits), clamped to 64 bits; 0 when there is none.
    static int64_t leadingInteger(std::string_view text);
    // The first 10 characters read as a decimal integer: the host sends times
    // in milliseconds since 1970, and cutting to 10 digits gives seconds.
    static int64_t secondsFromMillisText(std::string_view text);
};
