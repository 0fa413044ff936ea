#pragma once
// SystemLocale: the viewer's language and time zone as every Linux program
// finds them, and the names the about page shows of the machine.
//
//   language  the first non-empty of LC_ALL, LC_MESSAGES and LANG, a POSIX
//             locale name ("de_DE.UTF-8") given as a BCP 47 tag ("de-DE");
//             "C" and "POSIX" are "en"; "" when none is set or the name is
//             no locale name
//   zone      TZ when set (a zone name, ":Europe/Berlin", ":/path/to/file",
//             or a POSIX rule such as "EST5EDT,M3.2.0,M11.1.0"; set but
//             empty or unreadable: UTC, as the C library takes it), else
//             /etc/localtime (missing or unreadable: UTC)

#include <cstdint>
#include <string>

namespace linux {

class SystemLocale {
public:
    // The BCP 47 tag of the environment's locale.
    static std::string languageTag();
    // A POSIX locale name as a BCP 47 tag: "pt_BR.UTF-8" -> "pt-BR",
    // "sr_RS@latin" -> "sr-RS", "C" -> "en"; "" for what is no such name.
    static std::string tagFromPosix(const std::string& name);
    // The machine's model (DMI product name) and its system's name
    // (/etc/os-release PRETTY_NAME); "" where the system does not say.
    static std::string machineModel(const std::string& dmiPath = "/sys/devices/virtual/dmi/id/product_name");
    static std::string systemName(const std::string& osReleasePath = "/etc/os-release");
    // Seconds east of UTC at the instant, in the environment's zone.
    static int64_t utcOffsetAt(int64_t utcSeconds, const std::string& localtimePath = "/etc/localtime");
};

}  // namespace linux
