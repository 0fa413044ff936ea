// Time-zone files and POSIX TZ rules (the box file's timeZone, TZ, a
// system's /etc/localtime): any bytes through the reader. Bad input must be
// refused, never crash, leak or hang; a zone read must answer any instant.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "host/common/TimeZoneRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int64_t instants[] = {0, 1761440400, 4102444800, std::numeric_limits<int64_t>::max(),
                                std::numeric_limits<int64_t>::min()};
    if (auto zone = desktop::TimeZoneRules::parse(bytes)) {
        for (int64_t t : instants) (void)zone->offsetAt(t);
    }
    if (auto rule = desktop::TimeZoneRules::fromPosixRule(bytes)) {
        for (int64_t t : instants) (void)rule->offsetAt(t);
    }
    return 0;
}
