/*
 * Each draw is stored as a DrawCall with its own copies of the transformed vertices and of the
 * clip stack at that moment, so later pushes and pops leave recorded calls unchanged. The bounds
 * and area functions measure those stored vertices afterwards.
 */
#include "engine/core/RecordingCanvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RecordingCanvas::drawTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                                    const AffineTransform& toWorld) {
    DrawCall call;
    call.texture = texture;
    call.clips = clipStack_;
    call.vertices.reserve(vertices.size());
    for (Vertex v : vertices) {
        v.position = toWorld.apply(v.position);
        call.vertices.push_back(v);
    }
    calls_.push_back(std::move(call));
}

void RecordingCanvas::pushClip(const Rect& worldRect) {
    clipStack_.push_back(worldRect);
    pushedClips_.push_back(worldRect);
}

void RecordingCanvas::popClip() {
    // An unmatched pop is ignored; pushedClips_ keeps its entry either way.
    if (!clipStack_.empty()) clipStack_.pop_back();
}

void RecordingCanvas::clear() {
    calls_.clear();
    clipStack_.clear();
    pushedClips_.clear();
}

Rect RecordingCanvas::bounds(const DrawCall& call) {
    if (call.vertices.empty()) return {};
    float minX = call.vertices[0].position.x, maxX = minX;
    float minY = call.vertices[0].position.y, maxY = minY;
    for (const Vertex& v : call.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect RecordingCanvas::bounds() const {
    bool any = false;
    Rect box;
    for (const DrawCall& call : calls_) {
        // An empty call would otherwise stretch the box to its default rectangle.
        if (call.vertices.empty()) continue;
        box = any ? box.unionWithRect(bounds(call)) : bounds(call);
        any = true;
    }
    return box;
}

double RecordingCanvas::area(const DrawCall& call) {
    double total = 0;
    // Vertices are read in threes; one or two left over at the end are ignored.
    for (size_t i = 0; i + 2 < call.vertices.size(); i += 3) {
        Vec2 a = call.vertices[i].position, b = call.vertices[i + 1].position, c = call.vertices[i + 2].position;
        // Half the cross product of two edges: (0,0), (4,0), (0,3) gives |4*3 - 0*0| / 2 = 6. The
        // absolute value makes winding order irrelevant.
        total += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
    }
    return total;
}

double RecordingCanvas::area() const {
    double total = 0;
    for (const DrawCall& call : calls_) total += area(call);
    return total;
}

}  // namespace engine
