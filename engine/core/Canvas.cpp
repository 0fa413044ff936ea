#include "engine/core/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Canvas::drawTexturedRect(const Texture2D* texture, const Rect& r, const Rect& t, Color4B color,
                              const AffineTransform& toWorld) {
    // Texture coordinates run top-down (row 0 is the image's top) while node
    // space runs bottom-up, so the rectangle's bottom takes the texture's max v.
    Vertex bl{{r.getMinX(), r.getMinY()}, {t.getMinX(), t.getMaxY()}, color};
    Vertex br{{r.getMaxX(), r.getMinY()}, {t.getMaxX(), t.getMaxY()}, color};
    Vertex tl{{r.getMinX(), r.getMaxY()}, {t.getMinX(), t.getMinY()}, color};
    Vertex tr{{r.getMaxX(), r.getMaxY()}, {t.getMaxX(), t.getMinY()}, color};
    drawTriangles(texture, {bl, br, tr, bl, tr, tl}, toWorld);
}

void Canvas::fillRect(const Rect& r, Color4B color, const AffineTransform& toWorld) {
    drawTexturedRect(nullptr, r, Rect(0, 0, 1, 1), color, toWorld);
}

void Canvas::strokeRect(const Rect& r, float w, Color4B color, const AffineTransform& toWorld) {
    fillRect(Rect(r.getMinX(), r.getMinY(), r.size.width, w), color, toWorld);
    fillRect(Rect(r.getMinX(), r.getMaxY() - w, r.size.width, w), color, toWorld);
    fillRect(Rect(r.getMinX(), r.getMinY() + w, w, r.size.height - 2 * w), color, toWorld);
    fillRect(Rect(r.getMaxX() - w, r.getMinY() + w, w, r.size.height - 2 * w), color, toWorld);
}

void Canvas::fillCircle(Vec2 c, float radius, Color4B color, const AffineTransform& toWorld,
                        int segments) {
    std::vector<Vertex> vertices;
    appendCircle(vertices, c, radius, color, segments);
    drawTriangles(nullptr, vertices, toWorld);
}

void Canvas::appendRect(std::vector<Vertex>& out, const Rect& r, Color4B color) {
    const Vertex bl{{r.getMinX(), r.getMinY()}, {0, 0}, color};
    const Vertex br{{r.getMaxX(), r.getMinY()}, {0, 0}, color};
    const Vertex tl{{r.getMinX(), r.getMaxY()}, {0, 0}, color};
    const Vertex tr{{r.getMaxX(), r.getMaxY()}, {0, 0}, color};
    out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

namespace {
constexpr int kPreparedSegments = 64;

// Points of the unit circle, kPreparedSegments + 1 of them (the first again
// at the end), so a fan needs no trigonometry per frame.
const std::vector<Vec2>& unitCircle() {
    static const std::vector<Vec2> points = [] {
        std::vector<Vec2> p;
        const double step = 2.0 * M_PI / kPreparedSegments;
        for (int i = 0; i <= kPreparedSegments; ++i) {
            p.emplace_back(static_cast<float>(std::cos(step * i)), static_cast<float>(std::sin(step * i)));
        }
        return p;
    }();
    return points;
}
}  // namespace

void Canvas::appendCircle(std::vector<Vertex>& out, Vec2 c, float radius, Color4B color,
                          int segments) {
    segments = std::max(segments, 3);   // fewer is no circle (and a negative count no size)
    out.reserve(out.size() + static_cast<size_t>(segments) * 3);
    if (segments == kPreparedSegments) {
        const std::vector<Vec2>& unit = unitCircle();
        for (int i = 0; i < segments; ++i) {
            out.push_back({c, {0, 0}, color});
            out.push_back({{c.x + radius * unit[i].x, c.y + radius * unit[i].y}, {0, 0}, color});
            out.push_back({{c.x + radius * unit[i + 1].x, c.y + radius * unit[i + 1].y}, {0, 0}, color});
        }
        return;
    }
    const float step = 2.0f * static_cast<float>(M_PI) / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        float a0 = step * static_cast<float>(i);
        float a1 = step * static_cast<float>(i + 1);
        out.push_back({c, {0, 0}, color});
        out.push_back({{c.x + radius * std::cos(a0), c.y + radius * std::sin(a0)}, {0, 0}, color});
        out.push_back({{c.x + radius * std::cos(a1), c.y + radius * std::sin(a1)}, {0, 0}, color});
    }
}

}  // namespace engine
