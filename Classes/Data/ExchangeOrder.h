#pragma once
// The app list's order: higher categories first, and among equal categories
// exactly the order this exchange procedure leaves, which screens rely on:
//
//   for i in 0 .. n-2:
//       for j in i+1 .. n-1:
//           if category(items[i]) < category(items[j]): swap(items[i], items[j])
//
// Done literally it costs n^2 / 2 comparisons (155 ms for 10 000 apps). But a
// pass only exchanges at the positions j where a category higher than every
// one in items[i .. j-1] first appears, and there are few categories: pass i
// moves the record at i to the first such position, that one to the next,
// and the last one back to i. Keeping the positions of each category in an
// ordered set finds those positions in O(categories) each, so the whole
// order costs O(n * categories * log n) and gives the same result.

#include <cstddef>
#include <map>
#include <set>
#include <utility>
#include <vector>

template <typename T, typename CategoryOf>
void exchangeOrderByCategory(std::vector<T>& items, CategoryOf categoryOf) {
    const size_t n = items.size();
    if (n < 2) return;
    std::vector<int> category(n);
    std::map<int, std::set<size_t>> positions;  // category -> positions not yet final
    for (size_t k = 0; k < n; ++k) {
        category[k] = categoryOf(items[k]);
        positions[category[k]].insert(k);
    }
    std::vector<size_t> chain;
    for (size_t i = 0; i + 1 < n; ++i) {
        // The positions where a pass starting at i exchanges: each the first
        // position past i holding a category higher than the previous one's.
        // No higher category lies between two of them, so the first position
        // of each higher category (all lie past i) is all that is needed.
        chain.assign(1, i);
        for (;;) {
            size_t next = n;
            for (auto it = positions.upper_bound(category[chain.back()]); it != positions.end(); ++it) {
                if (!it->second.empty()) next = std::min(next, *it->second.begin());
            }
            if (next == n) break;
            chain.push_back(next);
        }
        // The record at chain[m] moves to chain[m + 1]; the last one to i.
        for (size_t m = chain.size() - 1; m > 0; --m) {
            positions[category[chain[m]]].erase(chain[m]);
            positions[category[chain[m - 1]]].erase(chain[m - 1]);
            std::swap(items[chain[m - 1]], items[chain[m]]);
            std::swap(category[chain[m - 1]], category[chain[m]]);
            positions[category[chain[m]]].insert(chain[m]);
            positions[category[chain[m - 1]]].insert(chain[m - 1]);
        }
        positions[category[i]].erase(i);  // position i is final
    }
}
