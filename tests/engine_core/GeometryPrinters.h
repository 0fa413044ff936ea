#pragma once
// How GoogleTest prints the engine's geometry in failure messages.

#include <ostream>

#include "engine/core/Geometry.h"

namespace engine {

inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "[" << r.origin.x << ", " << r.origin.y << " " << r.size.width << " x " << r.size.height << "]";
}
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

// Rectangles equal within 0.001 on every edge (for EXPECT_PRED2).
inline bool nearRect(const Rect& a, const Rect& b) {
    auto near = [](float x, float y) { return x - y <= 1e-3f && y - x <= 1e-3f; };
    return near(a.getMinX(), b.getMinX()) && near(a.getMinY(), b.getMinY()) && near(a.getMaxX(), b.getMaxX()) &&
           near(a.getMaxY(), b.getMaxY());
}

}  // namespace engine
