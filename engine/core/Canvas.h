#pragma once
// Canvas: what nodes draw on. Nodes describe their pictures with these few
// primitives in their own space plus a node-to-frame transform; the canvas
// in engine/gles turns them into GPU work. The core never calls the GPU.
//
// Colours are straight (not premultiplied) RGBA; a texture's pixels are
// multiplied by the vertex colour, so a white image drawn with (101, 191, 97)
// shows exactly that colour.

#include <cstddef>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Texture2D;

struct Vertex {
    Vec2 position;  // node space
    Vec2 texCoord;  // 0..1 across the texture; ignored without a texture
    Color4B color;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // Triangles (three vertices each) with an optional texture.
    virtual void drawTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                               const AffineTransform& toWorld) = 0;

    // Only what lies inside `worldRect` (design frame) is drawn until the
    // matching popClip(). Nested clips intersect. This is what a canvas
    // implements; nodes clip with clipTo / endClip.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;

    // ---- what the draw walk may skip ----
    // The part of the design frame that drawing can still reach: the frame
    // given to setFrame (unbounded until then), narrowed by every clipTo in
    // force. Node::visit skips a subtree whose bounds lie wholly outside it.
    const Rect& getVisibleRect() const;
    // Starts a frame of this rectangle (the Director gives its window): the
    // clips of a previous frame are forgotten.
    void setFrame(const Rect& frame);
    // pushClip, and narrows the visible rectangle to the clip until endClip.
    void clipTo(const Rect& worldRect);
    void endClip();

    // Helpers built on drawTriangles.
    void drawTexturedRect(const Texture2D* texture, const Rect& localRect, const Rect& texRect, Color4B color,
                          const AffineTransform& toWorld);
    void fillRect(const Rect& localRect, Color4B color, const AffineTransform& toWorld);
    void strokeRect(const Rect& localRect, float lineWidth, Color4B color, const AffineTransform& toWorld);
    // A fan of `segments` triangles (at least 3).
    void fillCircle(Vec2 centre, float radius, Color4B color, const AffineTransform& toWorld, int segments = 64);

    // Triangles appended to a list, for nodes that prepare their shapes once
    // and draw them in one call. A circle is a fan of `segments` triangles
    // (at least 3), made from a unit circle computed once for each count.
    static void appendRect(std::vector<Vertex>& out, const Rect& rect, Color4B color);
    static void appendCircle(std::vector<Vertex>& out, Vec2 centre, float radius, Color4B color, int segments = 64);
    // Segments enough for a circle of this radius (design units) whose edge
    // is nowhere a tenth of a unit inside the true circle; 8 to 64.
    static int segmentsFor(float radius);

private:
    // The visible rectangle of each clipTo in force, the frame's first.
    std::vector<Rect> visible_{kUnbounded};
    static constexpr Rect kUnbounded{-1e9f, -1e9f, 2e9f, 2e9f};
};

// A canvas that draws nothing and counts what it was asked to draw; the core's
// tests and benchmarks use it.
class CountingCanvas : public Canvas {
public:
    void drawTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                       const AffineTransform& toWorld) override {
        ++drawCalls;
        triangles += vertices.size() / 3;
    }
    void pushClip(const Rect&) override { ++clipDepth; }
    void popClip() override { --clipDepth; }

    int drawCalls = 0;
    size_t triangles = 0;
    int clipDepth = 0;
};

}  // namespace engine
