#pragma once
// ProgressSprite: shows part of a sprite's image according to a percentage.
//
// Bar type: a rectangle grows from the midpoint. The bar change rate says
// which axes grow: (1, 0) grows across only and keeps the full height. With
// midpoint (0, 0.5) and rate (1, 0), 50 % shows exactly the left half; with
// midpoint (0.5, 0.5) the bar grows from the centre to both sides.
//
// Radial type: a sector swept clockwise from 12 o'clock around the midpoint,
// 100 % being the whole image.
//
// The node takes the sprite's size and is placed by its centre; the sprite's
// own colour and opacity tint the picture together with this node's.

#include "engine/core/Node.h"

namespace engine {

class Sprite;

class ProgressSprite : public Node {
public:
    enum class Type { RADIAL, BAR };

    ProgressSprite();
    ~ProgressSprite() override;
    // nullptr without a sprite.
    static ProgressSprite* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);
    const char* getTypeName() const override { return "ProgressSprite"; }

    Sprite* getSprite() const { return sprite_; }
    void setType(Type type);
    Type getType() const { return type_; }
    // In 0..1 of the image on each axis; values outside are clamped.
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    // Bar type only: 0 or 1 per axis (clamped to 0..1).
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    // 0..100; values outside are clamped, NaN counts as 0.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }

    void draw(Canvas& canvas, const AffineTransform& toWorld) override;

private:
    void drawBar(Canvas& canvas, const AffineTransform& toWorld, Color4B color);
    void drawRadial(Canvas& canvas, const AffineTransform& toWorld, Color4B color);
    Color4B tint() const;

    Sprite* sprite_ = nullptr;  // retained; not a child
    Type type_ = Type::RADIAL;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    float percentage_ = 0;
};

}  // namespace engine
