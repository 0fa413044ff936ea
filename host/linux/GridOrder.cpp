/*
 * Puts apps in grid order by sorting index positions instead of the apps themselves; order()
 * returns those positions and sort() moves the apps into them. The overloads without a collation
 * pass on the environment's.
 */
#include "host/linux/GridOrder.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

#include "host/linux/LabelCollation.h"

namespace linux {

std::vector<size_t> GridOrder::order(const std::vector<desktop::BoxApp>& apps, const LabelCollation& collation) {
    // Each label's key is made once, not at every comparison.
    std::vector<std::string> keys;
    keys.reserve(apps.size());
    for (const auto& app : apps) keys.push_back(collation.key(app.label));
    std::vector<size_t> positions(apps.size());
    std::iota(positions.begin(), positions.end(), size_t(0));
    // Keys are looked up by original position, so they stay matched while the positions move.
    // Types 2, 1, 2 with labels B, A, A give 2, 0, 1.
    std::sort(positions.begin(), positions.end(), [&](size_t a, size_t b) {
        if (apps[a].type != apps[b].type) return apps[a].type > apps[b].type;
        if (keys[a] != keys[b]) return keys[a] < keys[b];
        return apps[a].className < apps[b].className;
    });
    return positions;
}

void GridOrder::sort(std::vector<desktop::BoxApp>& apps, const LabelCollation& collation) {
    std::vector<desktop::BoxApp> sorted;
    sorted.reserve(apps.size());
    // order() has finished reading the apps before the first one is moved from.
    for (size_t i : order(apps, collation)) sorted.push_back(std::move(apps[i]));
    apps = std::move(sorted);
}

std::vector<size_t> GridOrder::order(const std::vector<desktop::BoxApp>& apps) {
    return order(apps, LabelCollation::user());
}

void GridOrder::sort(std::vector<desktop::BoxApp>& apps) { sort(apps, LabelCollation::user()); }

}  // namespace linux
