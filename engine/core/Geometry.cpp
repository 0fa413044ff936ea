/*
 * Does the arithmetic for colours, boxes and affine transforms. Boxes are compared through their
 * minimum and maximum edges, which assumes sizes of zero or more. Transforms are composed and
 * inverted into new values, leaving the operands unchanged.
 */
#include "engine/core/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};

namespace {
// Halves round up: 0.5 becomes 127.5, then 128. The range checks come first because the cast would
// wrap larger values.
uint8_t toByte(float channel) {
    if (!(channel > 0)) return 0;  // also NaN
    if (channel >= 1) return 255;
    return static_cast<uint8_t>(std::lround(channel * 255.0f));
}
}  // namespace

Color4B Color4F::toColor4B() const { return {toByte(r), toByte(g), toByte(b), toByte(a)}; }

float Vec2::length() const { return std::sqrt(x * x + y * y); }

bool Rect::containsPoint(Vec2 p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

// Strict comparisons let boxes that merely share an edge intersect.
bool Rect::intersectsRect(const Rect& o) const {
    return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() || o.getMaxY() < getMinY());
}

// An empty rectangle still counts: a default one pulls the result out to (0, 0).
Rect Rect::unionWithRect(const Rect& o) const {
    float minX = std::min(getMinX(), o.getMinX());
    float minY = std::min(getMinY(), o.getMinY());
    float maxX = std::max(getMaxX(), o.getMaxX());
    float maxY = std::max(getMaxY(), o.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::operator*(const AffineTransform& in) const {
    return {a * in.a + c * in.b, b * in.a + d * in.b,        a * in.c + c * in.d,
            b * in.c + d * in.d, a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
}

// Scale 2 with tx 10 inverts to scale 0.5 with tx -5, so 10 maps back to 0.
AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    if (det == 0) {
        return {0, 0, 0, 0, 0, 0};  // a zero scale collapses everything onto one point
    }
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

// All four corners are needed, since rotation can make any of them the extreme.
Rect AffineTransform::applyToRect(const Rect& r) const {
    Vec2 corners[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                       apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
