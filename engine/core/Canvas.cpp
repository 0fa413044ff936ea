/*
 * Turns rectangles and circles into triangle lists for drawTriangles, and tracks which part of the
 * frame drawing can still reach. That area is a stack: setFrame resets it to one rectangle, clipTo
 * pushes a narrower one and endClip pops it, in step with the implementation's own pushClip and
 * popClip. Each clipTo therefore needs one endClip, in nested order.
 */
#include "engine/core/Canvas.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

const Rect& Canvas::getVisibleRect() const { return visible_.back(); }

void Canvas::setFrame(const Rect& frame) { visible_.assign(1, frame); }

void Canvas::clipTo(const Rect& worldRect) {
    const Rect& outer = visible_.back();
    const float x0 = std::max(outer.getMinX(), worldRect.getMinX());
    const float y0 = std::max(outer.getMinY(), worldRect.getMinY());
    const float x1 = std::min(outer.getMaxX(), worldRect.getMaxX());
    const float y1 = std::min(outer.getMaxY(), worldRect.getMaxY());
    // Clips that don't overlap give zero size instead of a negative one: an outer span of 0 to 100
    // clipped to 150 to 200 yields x0 = 150 and width 0.
    visible_.push_back(Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)));
    // The implementation gets the rectangle as given, because it intersects nested clips itself.
    pushClip(worldRect);
}

void Canvas::endClip() {
    popClip();
    // The frame's own rectangle stays, so back() always has an element to return.
    if (visible_.size() > 1) visible_.pop_back();
}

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
    // The sides start and stop one line width short of the top and bottom strips, so a translucent
    // colour isn't blended twice at the corners. A 10 by 6 rectangle with w = 1 gets sides 4 high.
    fillRect(Rect(r.getMinX(), r.getMinY() + w, w, r.size.height - 2 * w), color, toWorld);
    fillRect(Rect(r.getMaxX() - w, r.getMinY() + w, w, r.size.height - 2 * w), color, toWorld);
}

void Canvas::fillCircle(Vec2 c, float radius, Color4B color, const AffineTransform& toWorld, int segments) {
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
// Points of the unit circle, segments + 1 of them (the first again at the
// end), so a fan needs no trigonometry per frame. UI thread only.
const std::vector<Vec2>& unitCircle(int segments) {
    static std::map<int, std::vector<Vec2>> circles;
    // References into a map survive later insertions, so a returned list stays valid when other
    // counts are added.
    std::vector<Vec2>& points = circles[segments];
    if (points.empty()) {
        const double step = 2.0 * M_PI / segments;
        for (int i = 0; i <= segments; ++i) {
            points.emplace_back(static_cast<float>(std::cos(step * i)), static_cast<float>(std::sin(step * i)));
        }
    }
    return points;
}
}  // namespace

void Canvas::appendCircle(std::vector<Vertex>& out, Vec2 c, float radius, Color4B color, int segments) {
    segments = std::clamp(segments, 3, 1024);  // fewer is no circle (and a negative count no size)
    out.reserve(out.size() + static_cast<size_t>(segments) * 3);
    const std::vector<Vec2>& unit = unitCircle(segments);
    for (int i = 0; i < segments; ++i) {
        out.push_back({c, {0, 0}, color});
        out.push_back({{c.x + radius * unit[i].x, c.y + radius * unit[i].y}, {0, 0}, color});
        out.push_back({{c.x + radius * unit[i + 1].x, c.y + radius * unit[i + 1].y}, {0, 0}, color});
    }
}

int Canvas::segmentsFor(float radius) {
    constexpr double kTolerance = 0.1;
    if (!(radius > kTolerance)) return 8;
    // An edge spanning the angle 2π/n lies radius * (1 - cos(π/n)) inside the circle at its
    // middle; solving for the tolerance gives n. Radius 10 gives about 22.2, rounded up to 23.
    const double n = M_PI / std::acos(1.0 - kTolerance / radius);
    return std::clamp(static_cast<int>(std::ceil(n)), 8, 64);
}

}  // namespace engine
