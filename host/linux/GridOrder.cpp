#include "host/linux/GridOrder.h"

#include <algorithm>
#include <string>
#include <utility>

#include "host/linux/LabelCollation.h"

namespace linux {

void GridOrder::sort(std::vector<desktop::BoxApp>& apps, const LabelCollation& collation) {
    // Each label's key is made once, not at every comparison.
    std::vector<std::pair<std::string, desktop::BoxApp>> keyed;
    keyed.reserve(apps.size());
    for (auto& app : apps) keyed.emplace_back(collation.key(app.label), std::move(app));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second.type != b.second.type) return a.second.type > b.second.type;
        if (a.first != b.first) return a.first < b.first;
        return a.second.className < b.second.className;
    });
    apps.clear();
    for (auto& [key, app] : keyed) apps.push_back(std::move(app));
}

void GridOrder::sort(std::vector<desktop::BoxApp>& apps) { sort(apps, LabelCollation::user()); }

}  // namespace linux
