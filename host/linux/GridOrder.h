#pragma once
// GridOrder: the order the system host lists its apps in.
//
// The launcher orders the grid with an exchange procedure that moves higher
// category numbers to the front. On a list that already runs from the
// highest category down it exchanges nothing, so the host sends its apps
// by category, highest first, then by name in the viewer's collation
// (LabelCollation), then by desktop id: the grid then reads A to Z within
// each category.

#include <cstddef>
#include <vector>

#include "host/common/BoxConfig.h"

namespace linux {

class LabelCollation;

class GridOrder {
public:
    // The positions of `apps` in that order (for a caller that keeps more
    // beside each app).
    static std::vector<size_t> order(const std::vector<desktop::BoxApp>& apps, const LabelCollation& collation);
    static void sort(std::vector<desktop::BoxApp>& apps, const LabelCollation& collation);
    // With the environment's collation (LabelCollation::user()).
    static std::vector<size_t> order(const std::vector<desktop::BoxApp>& apps);
    static void sort(std::vector<desktop::BoxApp>& apps);
};

}  // namespace linux
