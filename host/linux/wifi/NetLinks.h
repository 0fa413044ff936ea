#pragma once
// NetLinks: whether the box is on a network without asking NetworkManager,
// from the kernel's own tables: an interface other than loopback whose
// operstate (/sys/class/net/IF/operstate) is "up" and that has a route
// (/proc/net/route, /proc/net/ipv6_route). A box wired by Ethernet with no
// NetworkManager shows as connected this way.

#include <string>

namespace linux {

class NetLinks {
public:
    // `root` stands for "/" (tests give a tree of their own).
    static bool anyUpWithRoute(const std::string& root = "");
};

}  // namespace linux
