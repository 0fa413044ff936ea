#pragma once
// Utf16: standard UTF-8 <-> UTF-16, for Java strings.
//
// JNI's own "modified UTF-8" (NewStringUTF, GetStringUTFChars) is not UTF-8:
// it writes NUL as two bytes and a character outside the Basic Multilingual
// Plane (an emoji in an app label or SSID) as two 3-byte surrogate halves.
// Standard UTF-8 handed to NewStringUTF aborts under CheckJNI, and what
// GetStringUTFChars hands back renders as garbage. The transport therefore
// moves UTF-16 (NewString / GetStringRegion) and converts here.
//
// Malformed input never fails: each bad UTF-8 byte, and each unpaired
// surrogate, becomes U+FFFD.

#include <string>
#include <string_view>

class Utf16 {
public:
    static std::u16string fromUtf8(std::string_view utf8);
    static std::string toUtf8(std::u16string_view utf16);
};
