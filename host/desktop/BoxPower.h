#pragma once
// BoxPower: the simulated box's power menu. It offers what the box file
// says (all three by default) and, asked to power off, restart or sleep,
// only says so in the log: the machine it runs on stays as it is.

#include <string>

#include "host/common/BoxConfig.h"

namespace desktop {

class BoxPower {
public:
    explicit BoxPower(const BoxPowerConfig& config) : config_(config) {}

    std::string actionsReply() const;
    void powerOff() const;
    void reboot() const;
    void suspend() const;

private:
    BoxPowerConfig config_;
};

}  // namespace desktop
