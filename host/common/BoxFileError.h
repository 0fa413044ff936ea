#pragma once
// BoxFileError: a box file (or the box's state file) that cannot be used.
// The message names the file and, where known, the line and column or the
// member, e.g. "demo/box.json: apps[2].verCode: expected a number".

#include <stdexcept>
#include <string>

namespace desktop {

class BoxFileError : public std::runtime_error {
public:
    explicit BoxFileError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace desktop
