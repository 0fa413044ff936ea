#include "engine/core/ShapeNode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Canvas.h"
#include "engine/core/Texture2D.h"

namespace engine {

Rect ShapeNode::between(Vec2 a, Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void ShapeNode::add(const Shape& shape) {
    shapes_.push_back(shape);
    trianglesStale_ = true;
    subtreeRectChanged();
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

Rect ShapeNode::getDrawnRect() const {
    Rect box;
    bool first = true;
    for (const Shape& s : shapes_) {
        const Rect r = s.kind == Kind::Dot
                           ? Rect(s.rect.origin.x - s.radius, s.rect.origin.y - s.radius, 2 * s.radius, 2 * s.radius)
                           : s.rect;
        box = first ? r : box.unionWithRect(r);
        first = false;
    }
    return box;
}

void ShapeNode::clear() {
    if (shapes_.empty()) return;
    shapes_.clear();
    trianglesStale_ = true;
    subtreeRectChanged();
    markDirty();
}

ShapeNode::~ShapeNode() {
    for (auto& [key, batch] : dots_) {
        if (batch.picture) batch.picture->release();
    }
}

namespace {
// Half the side of a dot's picture: the radius and a unit of margin.
int halfSide(float radius) { return static_cast<int>(std::ceil(radius)) + 1; }

// The dot's picture: white where a unit cell's centre lies inside the dot's
// polygon, clear elsewhere, for a dot whose centre lies `fraction` of a
// unit past the picture's centre. Drawn one texel a pixel, it covers exactly
// the pixels the polygon itself would (but for a cell centre exactly on the
// rim, which only a dot half a unit off the grid both ways has, and which
// the rasteriser's tie rule would decide).
Texture2D* dotPicture(float radius, Vec2 fraction) {
    const int half = halfSide(radius);
    const int side = 2 * half;
    std::vector<Vertex> polygon;
    Canvas::appendCircle(polygon, fraction, radius, Color4B(), Canvas::segmentsFor(radius));
    Image image;
    image.width = side;
    image.height = side;
    image.rgba.assign(static_cast<size_t>(side) * static_cast<size_t>(side) * 4, 0);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            // The cell's centre, y up, from the picture's centre.
            const Vec2 p(static_cast<float>(column - half) + 0.5f, static_cast<float>(half - row) - 0.5f);
            // Inside the convex polygon: left of every rim edge (the rim runs
            // counter-clockwise; triangle k is centre, rim k, rim k + 1).
            bool inside = true;
            for (size_t k = 0; k + 2 < polygon.size() && inside; k += 3) {
                const Vec2 a = polygon[k + 1].position, b = polygon[k + 2].position;
                inside = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) > 0;
            }
            if (!inside) continue;
            const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(side) + static_cast<size_t>(column)) * 4;
            image.rgba[at] = image.rgba[at + 1] = image.rgba[at + 2] = image.rgba[at + 3] = 255;
        }
    }
    auto* texture = new Texture2D();
    texture->initWithImage(std::move(image));
    return texture;
}
}  // namespace

void ShapeNode::appendDot(Vec2 centre, float radius, Color4B color) {
    // The picture's centre on the unit grid, the dot's offset from it kept
    // in the picture.
    const Vec2 grid(std::floor(centre.x), std::floor(centre.y));
    const Vec2 fraction = centre - grid;
    DotBatch& batch = dots_[DotKey{radius, fraction.x, fraction.y}];
    if (!batch.picture) batch.picture = dotPicture(radius, fraction);
    const float half = static_cast<float>(halfSide(radius));
    const Rect r(grid.x - half, grid.y - half, 2 * half, 2 * half);
    const Vertex bl{{r.getMinX(), r.getMinY()}, {0, 1}, color};
    const Vertex br{{r.getMaxX(), r.getMinY()}, {1, 1}, color};
    const Vertex tl{{r.getMinX(), r.getMaxY()}, {0, 0}, color};
    const Vertex tr{{r.getMaxX(), r.getMaxY()}, {1, 0}, color};
    batch.quads.insert(batch.quads.end(), {bl, br, tr, bl, tr, tl});
}

void ShapeNode::prepareTriangles(Color3B tint, unsigned opacity) {
    triangles_.clear();
    for (auto& [key, batch] : dots_) batch.quads.clear();
    for (const Shape& s : shapes_) {
        Color4B c(static_cast<uint8_t>(s.color.r * tint.r / 255), static_cast<uint8_t>(s.color.g * tint.g / 255),
                  static_cast<uint8_t>(s.color.b * tint.b / 255), static_cast<uint8_t>(s.color.a * opacity / 255));
        switch (s.kind) {
        case Kind::SolidRect: Canvas::appendRect(triangles_, s.rect, c); break;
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
            if (s.radius > 0) appendDot(s.rect.origin, s.radius, c);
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
    for (const auto& [key, batch] : dots_) {
        if (!batch.quads.empty()) canvas.drawTriangles(batch.picture, batch.quads, toWorld);
    }
}

}  // namespace engine
