/*
 * Parses JSON texts, repairs broken surrogate escapes and converts values to C++ types. The named
 * reads look a member up through member() and then check its type before writing, so a failed read
 * leaves the caller's default in place. JSON numbers go through clampNumber(), while numbers held
 * in strings go through leadingInteger(). replaceLoneSurrogates() works on the raw text, so it has
 * to run before parsing.
 */
#include "Classes/Data/HostJson.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A JSON number as a value of type T: integers clamp to T's range, other
// numbers are truncated toward zero first.
template <typename T>
T clampNumber(const rapidjson::Value& value) {
    constexpr T lo = std::numeric_limits<T>::min();
    constexpr T hi = std::numeric_limits<T>::max();
    if (value.IsInt64()) {
        int64_t v = value.GetInt64();
        // For int, 3000000000 becomes 2147483647; the comparison is made in 64 bits, before
        // narrowing.
        return v < static_cast<int64_t>(lo) ? lo : v > static_cast<int64_t>(hi) ? hi : static_cast<T>(v);
    }
    if (value.IsUint64()) {  // above INT64_MAX
        return hi;
    }
    double d = std::trunc(value.GetDouble());
    // The negated test also sends NaN to lo, which a plain d < lo would let through to the cast.
    if (!(d >= static_cast<double>(lo))) {
        return lo;
    }
    // For int64_t, hi rounds up to 2^63 as a double, so >= is needed: with > a value of exactly
    // 2^63 would reach the cast and overflow it.
    if (d >= static_cast<double>(hi)) {
        return hi;
    }
    return static_cast<T>(d);
}

}  // namespace

bool HostJson::parse(const std::string& text, rapidjson::Document& document) {
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return !document.HasParseError();
}

bool HostJson::parseInPlace(std::string& text, rapidjson::Document& document) {
    // In place the parser stops at the first NUL byte, as the parse of the
    // counted text does (it reads a NUL as the end there too); c_str() adds
    // the one at the end.
    document.ParseInsitu<rapidjson::kParseIterativeFlag>(text.data());
    return !document.HasParseError();
}

namespace {
// The value of the four hex digits at text[at], or -1.
int hexQuad(const std::string& text, size_t at) {
    if (at + 4 > text.size()) return -1;
    int value = 0;
    for (size_t i = at; i < at + 4; ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        if (!std::isxdigit(c)) return -1;
        value = value * 16 + (std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return value;
}
// The code unit of a \u escape at text[at], or -1.
int escapedUnit(const std::string& text, size_t at) {
    if (at + 1 >= text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
    return hexQuad(text, at + 2);
}
bool isHigh(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
}  // namespace

void HostJson::replaceLoneSurrogates(std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // A backslash that ends the text has nothing to pair with and is copied like an ordinary
        // character.
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i++];
            continue;
        }
        const int unit = escapedUnit(text, i);
        // Taking both characters together keeps an escaped backslash followed by the plain letters
        // ud800 from being read as a surrogate escape.
        if (unit < 0) {  // another escape, \\ included: copied whole
            out.append(text, i, 2);
            i += 2;
        } else if (isHigh(unit) && isLow(escapedUnit(text, i + 6))) {
            // A valid pair is two escapes of 6 characters, copied unchanged.
            out.append(text, i, 12);
            i += 12;
        } else if (isHigh(unit) || isLow(unit)) {
            out += "\\ufffd";
            i += 6;
        } else {
            out.append(text, i, 6);
            i += 6;
        }
    }
    text.swap(out);
}

const rapidjson::Value* HostJson::member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) {
        return nullptr;
    }
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

const rapidjson::Value* HostJson::objectMember(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    return value && value->IsObject() ? value : nullptr;
}

bool HostJson::readString(const rapidjson::Value& object, const char* name, std::string& out) {
    const rapidjson::Value* value = member(object, name);
    return value && asString(*value, out);
}

bool HostJson::readInt(const rapidjson::Value& object, const char* name, int& out) {
    const rapidjson::Value* value = member(object, name);
    return value && asInt(*value, out);
}

bool HostJson::asString(const rapidjson::Value& value, std::string& out) {
    if (!value.IsString()) {
        return false;
    }
    // The explicit length keeps NUL characters inside the string, where a C string copy would
    // stop.
    out.assign(value.GetString(), value.GetStringLength());
    return true;
}

bool HostJson::asInt(const rapidjson::Value& value, int& out) {
    if (!value.IsNumber()) {
        return false;
    }
    out = clampNumber<int>(value);
    return true;
}

bool HostJson::readInt64(const rapidjson::Value& object, const char* name, int64_t& out) {
    const rapidjson::Value* value = member(object, name);
    if (!value || !value->IsNumber()) {
        return false;
    }
    out = clampNumber<int64_t>(*value);
    return true;
}

bool HostJson::readBool(const rapidjson::Value& object, const char* name, bool& out) {
    const rapidjson::Value* value = member(object, name);
    if (!value || !value->IsBool()) {
        return false;
    }
    out = value->IsTrue();
    return true;
}

int64_t HostJson::leadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate as a negative number so the lowest value is reachable.
    constexpr int64_t kLowest = INT64_MIN;
    constexpr int64_t kHighest = INT64_MAX;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        // Tests before multiplying, as signed overflow is undefined. With value at
        // -922337203685477580, digit 8 passes and lands exactly on INT64_MIN; for digit 9 the
        // limit is -922337203685477579, so the result is clamped.
        if (value < (kLowest + digit) / 10) {
            return negative ? kLowest : kHighest;
        }
        value = value * 10 - digit;
    }
    if (negative) {
        return value;
    }
    // INT64_MIN has no positive counterpart, so "9223372036854775808" gives INT64_MAX instead of a
    // negation that overflows.
    return value == kLowest ? kHighest : -value;
}

// "1700000000123" gives 1700000000. A shorter text is read whole, and an empty one gives 0.
int64_t HostJson::secondsFromMillisText(std::string_view text) { return leadingInteger(text.substr(0, 10)); }
