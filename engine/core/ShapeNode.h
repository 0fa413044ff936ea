#pragma once
// ShapeNode: a node that draws simple shapes given in its own space: solid
// rectangles, rectangle outlines, dots (solid circles). Shapes pile up in the
// order they are added until clear(); the node's displayed opacity and colour
// tint them all.
//
//   ShapeNode* line = ShapeNode::create();
//   line->drawSolidRect({360, 764}, {1560, 766}, Color4F(1, 1, 1, 0.2f));
//
// Its anchor is (0, 0) and its content size stays zero: shapes may lie
// anywhere, so position the node and draw in its space.
//
// The shapes are prepared once, when they or the node's tint change: the
// rectangles as triangles drawn in one call, and the dots as quads showing a
// prepared picture of the dot (the pixels that a polygon of
// Canvas::segmentsFor(radius) sides covers), one picture and one call for
// the dots of one radius that sit alike on the unit grid (a row of dots a
// whole number of units apart shares one).

#include <compare>
#include <map>
#include <vector>

#include "engine/core/Canvas.h"
#include "engine/core/Node.h"

namespace engine {

class Texture2D;

class ShapeNode : public Node {
public:
    static ShapeNode* create() { return engine::create<ShapeNode>(); }
    const char* getTypeName() const override { return "ShapeNode"; }

    // A filled rectangle between two opposite corners (in any order).
    void drawSolidRect(Vec2 corner, Vec2 oppositeCorner, const Color4F& color);
    // The outline of that rectangle, getLineWidth() wide, drawn inside it.
    void drawRect(Vec2 corner, Vec2 oppositeCorner, const Color4F& color);
    // A solid circle.
    void drawDot(Vec2 centre, float radius, const Color4F& color);
    void drawSolidCircle(Vec2 centre, float radius, const Color4F& color) { drawDot(centre, radius, color); }
    // Removes every shape.
    void clear();

    // Width of outlines drawn from now on (default 1; at least 0).
    void setLineWidth(float width) { lineWidth_ = width > 0 ? width : 0; }
    float getLineWidth() const { return lineWidth_; }

    enum class Kind { SolidRect, RectOutline, Dot };
    struct Shape {
        Kind kind;
        Rect rect;        // rectangles; a dot's centre is rect.origin
        float radius;     // dots
        float lineWidth;  // outlines
        Color4B color;
    };
    const std::vector<Shape>& getShapes() const { return shapes_; }

    void draw(Canvas& canvas, const AffineTransform& toWorld) override;
    // The box around every shape.
    Rect getDrawnRect() const override;

    ShapeNode() = default;
    ~ShapeNode() override;

private:
    static Rect between(Vec2 a, Vec2 b);
    void add(const Shape& shape);
    void prepareTriangles(Color3B tint, unsigned opacity);
    void appendDot(Vec2 centre, float radius, Color4B color);

    std::vector<Shape> shapes_;
    float lineWidth_ = 1;
    // The shapes as triangles, for the tint they were made with: the
    // rectangles, and the dots' quads with the picture they show.
    std::vector<Vertex> triangles_;
    struct DotKey {
        float radius, fractionX, fractionY;
        auto operator<=>(const DotKey&) const = default;
    };
    struct DotBatch {
        Texture2D* picture = nullptr;  // owned
        std::vector<Vertex> quads;
    };
    std::map<DotKey, DotBatch> dots_;
    bool trianglesStale_ = true;
    Color3B preparedTint_;
    unsigned preparedOpacity_ = 0;
};

}  // namespace engine
