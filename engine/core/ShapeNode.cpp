#include "engine/core/ShapeNode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Canvas.h"

namespace engine {

Rect ShapeNode::between(Vec2 a, Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void ShapeNode::add(const Shape& shape) {
    shapes_.push_back(shape);
    trianglesStale_ = true;
    markDirty();
}

void ShapeNode::drawSolidRect(Vec2 corner, Vec2 oppositeCorner, const Color4F& color) {
    add({Kind::SolidRect, between(corner, oppositeCorner), 0, 0, color.toColor4B()});
}

void ShapeNode::drawRect(Vec2 corner, Vec2 oppositeCorner, const Color4F& color) {
    add({Kind::RectOutline, between(corner, oppositeCorner), 0, lineWidth_, color.toColor4B()});
}

void ShapeNode::drawDot(Vec2 centre, float radius, const Color4F& color) {
    add({Kind::Dot, Rect(centre, Size()), radius > 0 ? radius : 0, 0, color.toColor4B()});
}

void ShapeNode::clear() {
    if (shapes_.empty()) return;
    shapes_.clear();
    trianglesStale_ = true;
    markDirty();
}

void ShapeNode::prepareTriangles(Color3B tint, unsigned opacity) {
    triangles_.clear();
    for (const Shape& s : shapes_) {
        Color4B c(static_cast<uint8_t>(s.color.r * tint.r / 255),
                  static_cast<uint8_t>(s.color.g * tint.g / 255),
                  static_cast<uint8_t>(s.color.b * tint.b / 255),
                  static_cast<uint8_t>(s.color.a * opacity / 255));
        switch (s.kind) {
            case Kind::SolidRect:
                Canvas::appendRect(triangles_, s.rect, c);
                break;
            case Kind::RectOutline: {
                // An outline wider than half the rectangle is the rectangle.
                const Rect& r = s.rect;
                float w = std::min({s.lineWidth, r.size.width / 2, r.size.height / 2});
                if (w <= 0) break;
                Canvas::appendRect(triangles_, Rect(r.getMinX(), r.getMinY(), r.size.width, w), c);
                Canvas::appendRect(triangles_, Rect(r.getMinX(), r.getMaxY() - w, r.size.width, w), c);
                Canvas::appendRect(triangles_, Rect(r.getMinX(), r.getMinY() + w, w, r.size.height - 2 * w), c);
                Canvas::appendRect(triangles_, Rect(r.getMaxX() - w, r.getMinY() + w, w, r.size.height - 2 * w), c);
                break;
            }
            case Kind::Dot:
                if (s.radius > 0) {
                    Canvas::appendCircle(triangles_, s.rect.origin, s.radius, c, Canvas::segmentsFor(s.radius));
                }
                break;
        }
    }
    preparedTint_ = tint;
    preparedOpacity_ = opacity;
    trianglesStale_ = false;
}

void ShapeNode::draw(Canvas& canvas, const AffineTransform& toWorld) {
    const Color3B tint = getDisplayedColor();
    const unsigned opacity = getDisplayedOpacity();
    if (trianglesStale_ || !(tint == preparedTint_) || opacity != preparedOpacity_) {
        prepareTriangles(tint, opacity);
    }
    if (!triangles_.empty()) canvas.drawTriangles(nullptr, triangles_, toWorld);
}

}  // namespace engine
