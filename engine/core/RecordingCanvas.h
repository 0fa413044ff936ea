#pragma once
// RecordingCanvas: a canvas that draws nothing and keeps everything it was
// asked to draw, in frame coordinates, so tests can check what a node drew:
// which triangles with which texture coordinates and colours, under which
// clip rectangles.

#include <cstddef>
#include <vector>

#include "engine/core/Canvas.h"

namespace engine {

class RecordingCanvas : public Canvas {
public:
    struct DrawCall {
        const Texture2D* texture = nullptr;
        std::vector<Vertex> vertices;  // positions already mapped to the frame
        std::vector<Rect> clips;       // the clip stack in force, outermost first
    };

    void drawTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                       const AffineTransform& toWorld) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    const std::vector<DrawCall>& calls() const { return calls_; }
    // Every clip rectangle pushed, in order, whether popped or not.
    const std::vector<Rect>& pushedClips() const { return pushedClips_; }
    size_t clipDepth() const { return clipStack_.size(); }
    void clear();

    // The box around every vertex drawn (all calls, or one).
    Rect bounds() const;
    static Rect bounds(const DrawCall& call);
    // The area the triangles cover, summed (overlaps count twice).
    double area() const;
    static double area(const DrawCall& call);

private:
    std::vector<DrawCall> calls_;
    std::vector<Rect> clipStack_;
    std::vector<Rect> pushedClips_;
};

}  // namespace engine
