#pragma once
// AutostartEntry: start at boot as an XDG autostart entry, the file
// "lumo-launcher.desktop" in the "autostart" folder of the user's config
// directory ($XDG_CONFIG_HOME, else ~/.config). Turning it on writes the
// entry (its Exec the launcher's own program with `arguments`); turning it
// off removes it. An entry marked Hidden=true counts as off, as the session
// starting it would treat it.

#include <string>
#include <vector>

namespace linux {

class AutostartEntry {
public:
    // `program`: the launcher's executable; `arguments` follow it.
    AutostartEntry(std::string program, std::vector<std::string> arguments);

    static std::string path();
    bool isOn() const;
    // False with a warning when the file cannot be written or removed.
    bool set(bool on) const;

    // The entry's text (Exec with "%" written as "%%").
    std::string text() const;
    // One Exec argument, quoted as desktop entries quote: inside double
    // quotes, with ", `, $ and \ escaped by a backslash.
    static std::string quoteArgument(const std::string& argument);

private:
    std::string program_;
    std::vector<std::string> arguments_;
};

}  // namespace linux
