#pragma once
// The figures benches print over several runs: the median, and
// "median (low-high)" with one decimal.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline std::string spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    char text[80];
    std::snprintf(text, sizeof text, "%.1f (%.1f-%.1f)", median(v), v.empty() ? 0 : v.front(),
                  v.empty() ? 0 : v.back());
    return text;
}
