#include "host/linux/wifi/NetLinks.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace linux {
namespace {

// The interfaces named in a routing table: `column` of each line (0-based),
// after `skipLines` header lines.
std::set<std::string> routedInterfaces(const std::string& file, size_t column, int skipLines) {
    std::set<std::string> found;
    std::ifstream in(file);
    std::string line;
    for (int i = 0; i < skipLines && std::getline(in, line); ++i) {}
    while (std::getline(in, line)) {
        // IPv6 link-local and multicast routes come with any link: no network.
        if (line.rfind("fe80", 0) == 0 || line.rfind("ff", 0) == 0) continue;
        std::istringstream words(line);
        std::string word;
        for (size_t i = 0; words >> word; ++i) {
            if (i == column) found.insert(word);
        }
    }
    return found;
}

std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

bool NetLinks::anyUpWithRoute(const std::string& root) {
    std::set<std::string> routed = routedInterfaces(root + "/proc/net/route", 0, 1);
    for (const std::string& name : routedInterfaces(root + "/proc/net/ipv6_route", 9, 0)) routed.insert(name);
    std::error_code ec;
    for (const auto& link : fs::directory_iterator(root + "/sys/class/net", ec)) {
        const std::string name = link.path().filename().string();
        if (name == "lo" || !routed.count(name)) continue;
        if (firstLine(link.path() / "operstate") == "up") return true;
    }
    return false;
}

}  // namespace linux
