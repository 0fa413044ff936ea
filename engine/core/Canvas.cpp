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
    segments = std::max(segments, 3);   // fewer is no circle (and a negative count no size)
    std::vector<Vertex> vertices;
    vertices.reserve(static_cast<size_t>(segments) * 3);
    const float step = 2.0f * static_cast<float>(M_PI) / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        float a0 = step * static_cast<float>(i);
        float a1 = step * static_cast<float>(i + 1);
        vertices.push_back({c, {0, 0}, color});
        vertices.push_back({{c.x + radius * std::cos(a0), c.y + radius * std::sin(a0)}, {0, 0}, color});
        vertices.push_back({{c.x + radius * std::cos(a1), c.y + radius * std::sin(a1)}, {0, 0}, color});
    }
    drawTriangles(nullptr, vertices, toWorld);
}

}  // namespace engine
