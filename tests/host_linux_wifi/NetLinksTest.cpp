// Whether the box is on a network without NetworkManager: the kernel's
// links and routing tables, in a tree of the test's own standing for "/".

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "host/linux/wifi/NetLinks.h"

namespace fs = std::filesystem;

namespace {

// The table's first line, written for every case, so "up, no route" tests a file with a header and
// nothing below it.
constexpr const char* kRouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

struct Link {
    const char* name;
    const char* operstate;
};

struct Case {
    const char* what;
    std::vector<Link> links;
    std::string route;      // lines after the header
    std::string ipv6Route;  // whole file
    bool connected;
};

TEST(NetLinks, AnInterfaceUpWithARouteIsConnected) {
    // The two IPv6 rows differ only in the destination, 2001:db8:: against fe80::, both with
    // prefix length 0x40, that is 64.
    const std::string v6Global =
        "20010db8000000000000000000000000 40 00000000000000000000000000000000 00 00000000000000000000000000000000 "
        "00000100 00000001 00000000 00000001     eth0\n";
    const std::string v6LinkLocal =
        "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 00000000000000000000000000000000 "
        "00000100 00000001 00000000 00000001     eth0\n";
    // The IPv4 table shows addresses as hex with the bytes reversed: gateway 0101A8C0 is
    // 192.168.1.1. The cases take away the link, the route or both, and only a route on a link
    // that is up, beyond loopback and link-local, counts.
    const Case cases[] = {
        {"wired, default route",
         {{"lo", "unknown"}, {"eth0", "up"}},
         "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n",
         "",
         true},
        {"up, no route", {{"eth0", "up"}}, "", "", false},
        {"route, cable out",
         {{"eth0", "down"}},
         "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
         "",
         false},
        {"loopback only", {{"lo", "unknown"}}, "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n", "", false},
        {"IPv6 only", {{"eth0", "up"}}, "", v6Global, true},
        {"IPv6 link-local only", {{"eth0", "up"}}, "", v6LinkLocal, false},
        {"nothing there", {}, "", "", false},
    };
    for (const Case& c : cases) {
        // A new tree for each case, so no link or route of an earlier one is left in it.
        char pattern[] = "/tmp/lumo-netlinks-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const std::string root = pattern;
        fs::create_directories(root + "/proc/net");
        for (const Link& link : c.links) {
            fs::create_directories(root + "/sys/class/net/" + link.name);
            std::ofstream(root + "/sys/class/net/" + link.name + "/operstate") << link.operstate << "\n";
        }
        std::ofstream(root + "/proc/net/route") << kRouteHeader << c.route;
        std::ofstream(root + "/proc/net/ipv6_route") << c.ipv6Route;
        // EXPECT and not ASSERT, so a failing case still has its tree removed and the later cases
        // run.
        EXPECT_EQ(linux::NetLinks::anyUpWithRoute(root), c.connected) << c.what;
        fs::remove_all(root);
    }
}

}  // namespace
