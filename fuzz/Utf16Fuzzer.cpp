// The JNI transport's text conversion, both ways, on any bytes.
#include <string>

#include "host/jni/Utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string utf8(reinterpret_cast<const char*>(data), size);
    std::string back = Utf16::toUtf8(Utf16::fromUtf8(utf8));
    // Well-formed text must come back unchanged, and what comes back is
    // always well formed, so a second trip is the identity.
    if (Utf16::toUtf8(Utf16::fromUtf8(back)) != back) {
        __builtin_trap();
    }
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    }
    Utf16::toUtf8(units);
    return 0;
}
