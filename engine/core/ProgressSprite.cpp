/*
 * Draws a chosen part of a sprite's texture as a bar or a radial sector. The sprite is only a
 * source of texture, size, colour and opacity: it is held by reference, and its own draw is not
 * called. Setters clamp their values and request a frame; draw() then builds the geometry afresh
 * from them. Both shapes are worked out in a unit square with y up, then scaled to the content
 * size, with the vertical texture coordinate flipped.
 */
#include "engine/core/ProgressSprite.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Canvas.h"
#include "engine/core/Sprite.h"

namespace engine {

namespace {
constexpr float kTwoPi = 2.0f * static_cast<float>(M_PI);

// NaN needs its own test because std::clamp would pass it through.
Vec2 clamp01(Vec2 v) {
    auto c = [](float f) { return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f); };
    return {c(v.x), c(v.y)};
}

// Clockwise angle from 12 o'clock of the direction from `from` to `to`, in [0, 2 pi).
float clockAngle(Vec2 from, Vec2 to) {
    // The arguments are x then y, swapped from the usual order, so that zero points up and angles
    // grow clockwise: right gives pi / 2, and left gives -pi / 2, wrapped to 3 pi / 2.
    float a = std::atan2(to.x - from.x, to.y - from.y);
    return a < 0 ? a + kTwoPi : a;
}

// Where the ray from `m` at clock angle `angle` leaves the unit square.
Vec2 exitPoint(Vec2 m, float angle) {
    const Vec2 d(std::sin(angle), std::cos(angle));
    // The nearest side the ray heads for decides. From the centre at pi / 2 the right side is 0.5
    // away, giving (1, 0.5). The thresholds keep near-zero components out of the divisions, and
    // the final clamp absorbs rounding.
    float t = std::numeric_limits<float>::infinity();
    if (d.x > 1e-7f) t = std::min(t, (1 - m.x) / d.x);
    if (d.x < -1e-7f) t = std::min(t, -m.x / d.x);
    if (d.y > 1e-7f) t = std::min(t, (1 - m.y) / d.y);
    if (d.y < -1e-7f) t = std::min(t, -m.y / d.y);
    return {std::clamp(m.x + d.x * t, 0.0f, 1.0f), std::clamp(m.y + d.y * t, 0.0f, 1.0f)};
}
}  // namespace

ProgressSprite::ProgressSprite() { anchorPoint_ = {0.5f, 0.5f}; }

ProgressSprite::~ProgressSprite() {
    // Null when initialisation was refused.
    if (sprite_) sprite_->release();
}

ProgressSprite* ProgressSprite::create(Sprite* sprite) {
    return createWith<ProgressSprite>([&](ProgressSprite* p) { return p->initWithSprite(sprite); });
}

bool ProgressSprite::initWithSprite(Sprite* sprite) {
    if (!sprite) return false;
    sprite->retain();
    sprite_ = sprite;
    // Copied once; a later resize of the sprite is not followed.
    setContentSize(sprite->getContentSize());
    return true;
}

void ProgressSprite::setType(Type type) {
    type_ = type;
    markDirty();
}

void ProgressSprite::setMidpoint(Vec2 midpoint) {
    midpoint_ = clamp01(midpoint);
    markDirty();
}

void ProgressSprite::setBarChangeRate(Vec2 rate) {
    barChangeRate_ = clamp01(rate);
    markDirty();
}

void ProgressSprite::setPercentage(float percentage) {
    float p = std::isnan(percentage) ? 0.0f : std::clamp(percentage, 0.0f, 100.0f);
    // An unchanged value requests no frame. The bounds stay valid in any case, as the picture
    // keeps within the content rectangle.
    if (p == percentage_) return;
    percentage_ = p;
    markDirty();
}

// This node's values include its ancestors' cascade, while the sprite contributes just its own, as
// it is not in this tree. The products are computed as int before narrowing: 200 * 128 / 255 =
// 100.
Color4B ProgressSprite::tint() const {
    const Color3B own = getDisplayedColor();
    const Color3B image = sprite_->getColor();
    return {static_cast<uint8_t>(own.r * image.r / 255), static_cast<uint8_t>(own.g * image.g / 255),
            static_cast<uint8_t>(own.b * image.b / 255),
            static_cast<uint8_t>(getDisplayedOpacity() * sprite_->getOpacity() / 255)};
}

void ProgressSprite::draw(Canvas& canvas, const AffineTransform& toWorld) {
    if (!sprite_->getTexture() || percentage_ <= 0) return;
    if (type_ == Type::BAR) {
        drawBar(canvas, toWorld, tint());
    } else {
        drawRadial(canvas, toWorld, tint());
    }
}

void ProgressSprite::drawBar(Canvas& canvas, const AffineTransform& toWorld, Color4B color) {
    // Per axis, the shown fraction is the percentage where the rate is 1 and
    // the whole length where it is 0; it grows away from the midpoint.
    const float alpha = percentage_ / 100.0f;
    // With midpoint x 0.5, rate 1 and 25 %, the shown width is 0.25 and starts at 0.5 * 0.75 =
    // 0.375, ending at 0.625. A rate of 0.5 would show 0.625 of the width.
    const Vec2 shown(1 - barChangeRate_.x + barChangeRate_.x * alpha, 1 - barChangeRate_.y + barChangeRate_.y * alpha);
    const Vec2 min(midpoint_.x * (1 - shown.x), midpoint_.y * (1 - shown.y));
    const Vec2 max = min + shown;
    const Size& size = contentSize_;
    Rect local(min.x * size.width, min.y * size.height, shown.x * size.width, shown.y * size.height);
    Rect tex(min.x, 1 - max.y, shown.x, shown.y);  // image rows run top-down
    canvas.drawTexturedRect(sprite_->getTexture(), local, tex, color, toWorld);
}

void ProgressSprite::drawRadial(Canvas& canvas, const AffineTransform& toWorld, Color4B color) {
    const float sweep = kTwoPi * percentage_ / 100.0f;
    const Vec2 m = midpoint_;
    // The outline of the sector on the square's border: where it starts, the
    // corners it passes, where it ends. A triangle fan from the midpoint.
    std::vector<std::pair<float, Vec2>> border{{0.0f, exitPoint(m, 0)}};
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (Vec2 c : corners) {
        // A corner that coincides with the midpoint has no direction.
        if (c == m) continue;
        float a = clockAngle(m, c);
        if (a > 0 && a < sweep) border.emplace_back(a, c);
    }
    border.emplace_back(sweep, exitPoint(m, sweep));
    // The corners are not listed in clockwise order, and the fan needs neighbours by angle.
    std::sort(border.begin(), border.end(), [](const auto& p, const auto& q) { return p.first < q.first; });

    const Size& size = contentSize_;
    auto vertex = [&](Vec2 u) { return Vertex{{u.x * size.width, u.y * size.height}, {u.x, 1 - u.y}, color}; };
    std::vector<Vertex> vertices;
    vertices.reserve((border.size() - 1) * 3);
    for (size_t i = 0; i + 1 < border.size(); ++i) {
        vertices.push_back(vertex(m));
        vertices.push_back(vertex(border[i].second));
        vertices.push_back(vertex(border[i + 1].second));
    }
    canvas.drawTriangles(sprite_->getTexture(), vertices, toWorld);
}

}  // namespace engine
