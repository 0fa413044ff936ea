#pragma once
// JniHostChannel: the host channel of a launcher loaded into a Java VM. Each
// request calls the host class's static request(String): String on the
// calling thread and answers its reply; "" when the class is missing, the
// host answers null or throws. Every local reference made for a call is
// released before it returns.

#include "Classes/Data/HostChannel.h"

class JniHostChannel : public HostChannel {
public:
    std::string request(const std::string& json) override;
};
