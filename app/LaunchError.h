#pragma once
// LaunchError: something the launcher was given cannot be used (a box file,
// a script, the data directory, a log file). The message names the file and,
// where known, the line; main prints it and exits non-zero.

#include <stdexcept>
#include <string>

namespace lumo {

class LaunchError : public std::runtime_error {
public:
    explicit LaunchError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace lumo
