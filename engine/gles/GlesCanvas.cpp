#include "engine/gles/GlesCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Texture2D.h"
#include "engine/gles/GlesDebug.h"

namespace engine {

namespace {

GlesRect intersect(const GlesRect& a, const GlesRect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

int roundToPixel(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

GlesCanvas::GlesCanvas() {
    if (!program_.create()) {
        LUMO_LOGE("GlesCanvas: no shader program; nothing will be drawn");
    }
    glGenBuffers(1, &vertexBuffer_);
}

GlesCanvas::~GlesCanvas() {
    textures_.releaseAll();
    program_.destroy();
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
}

void GlesCanvas::setViewport(const GlesRect& pixels, Size designSize) {
    viewport_ = pixels;
    designSize_ = designSize;
}

void GlesCanvas::setFramebufferSize(int width, int height) {
    framebufferWidth_ = std::max(0, width);
    framebufferHeight_ = std::max(0, height);
}

void GlesCanvas::drawFrame(Director& director, Color4B clear) {
    // Images decoded ahead of the screen that shows them go to the GPU now,
    // so that frame does not pay for their upload.
    for (Texture2D* texture : director.takeTexturesToPrepare()) {
        textures_.prepare(*texture);
        texture->release();
    }
    beginFrame(clear);
    director.drawScene(*this);
    endFrame();
    textures_.releaseUndrawn();
}

void GlesCanvas::beginFrame(Color4B clear) {
    frameVertices_.clear();
    draws_.clear();
    batchStart_ = 0;
    // The clear waits for the first triangles: an opaque picture over the
    // whole framebuffer (a wallpaper) makes it needless.
    clearColor_ = clear;
    clearPending_ = true;
    glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    setUpState();
    // Nothing may spill out of the viewport (into letterbox bars).
    clips_.assign(1, viewport_);
    applyClip();
}

void GlesCanvas::endFrame() {
    if (clearPending_) clearNow();
    flush();
    clips_.clear();
    clipEmpty_ = false;
    setScissor(false, {});
}

// The whole pipeline state the canvas relies on, set every frame: the host
// may have drawn with the same context in between.
void GlesCanvas::setUpState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    if (!program_.isValid()) return;
    program_.use(designSize_);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
    glEnableVertexAttribArray(GlesProgram::kPosition);
    glEnableVertexAttribArray(GlesProgram::kTexCoord);
    glEnableVertexAttribArray(GlesProgram::kColor);
    glVertexAttribPointer(GlesProgram::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GlVertex, x)));
    glVertexAttribPointer(GlesProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GlVertex, u)));
    glVertexAttribPointer(GlesProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GlVertex, r)));
    // Straight alpha, source over: the colour by its alpha, the framebuffer's
    // alpha accumulating coverage.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    blending_ = -1;
    scissor_ = -1;
}

void GlesCanvas::drawTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                               const AffineTransform& toWorld) {
    if (clipEmpty_ || vertices.size() < 3 || !program_.isValid()) return;
    const size_t count = vertices.size() - vertices.size() % 3;
    scratch_.resize(count);
    Vec2 low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
    bool opaque = true;
    for (size_t i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        const Vec2 p = toWorld.apply(v.position);
        scratch_[i] = {p.x, p.y, v.texCoord.x, v.texCoord.y, v.color.r, v.color.g, v.color.b, v.color.a};
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        opaque = opaque && v.color.a == 255;
    }
    // Wholly outside the clip (a scroll view's far page): no draw, and no
    // upload of a texture nobody sees.
    if (outsideClip(low, high)) return;
    const GlesTexture* gpu = texture ? textures_.get(*texture) : &textures_.white();
    if (!gpu) return;  // a size-only or failed image draws nothing
    const bool blended = !(opaque && gpu->opaque);
    const bool rect = texture && wholeTextureRect(count, low, high);
    if (clearPending_ && !(rect && !blended && coversFramebuffer(low, high))) clearNow();
    clearPending_ = false;
    const bool nearest = rect && oneTexelAPixel(low, high, *gpu);
    if (batchOpen() && (gpu->name != batchTexture_ || blended != batchBlended_ || nearest != batchNearest_)) {
        closeBatch();
    }
    batchTexture_ = gpu->name;
    batchBlended_ = blended;
    batchNearest_ = nearest;
    batchGpu_ = texture ? gpu : nullptr;
    frameVertices_.insert(frameVertices_.end(), scratch_.begin(), scratch_.end());
}

void GlesCanvas::clearNow() {
    clearPending_ = false;
    setScissor(false, {});
    glClearColor(clearColor_.r / 255.0f, clearColor_.g / 255.0f, clearColor_.b / 255.0f, clearColor_.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glesCheck("glClear");
}

// The vertices (design frame) as an axis-aligned rectangle of two triangles
// with the texture's whole area on it, upright; false for anything else.
bool GlesCanvas::wholeTextureRect(size_t count, Vec2 low, Vec2 high) const {
    if (count != 6) return false;
    for (size_t i = 0; i < count; ++i) {
        const GlVertex& v = scratch_[i];
        const bool left = v.x == low.x, right = v.x == high.x, bottom = v.y == low.y, top = v.y == high.y;
        if (!(left || right) || !(bottom || top)) return false;
        // u runs left to right, v top to bottom, over the whole texture.
        if (v.u != (left ? 0.0f : 1.0f) || v.v != (top ? 0.0f : 1.0f)) return false;
    }
    return true;
}

bool GlesCanvas::coversFramebuffer(Vec2 low, Vec2 high) const {
    if (viewport_.x != 0 || viewport_.y != 0 || viewport_.width != framebufferWidth_ ||
        viewport_.height != framebufferHeight_) {
        return false;  // letterbox bars need the clear
    }
    if (clips_.size() != 1) return false;
    return low.x <= 0 && low.y <= 0 && high.x >= designSize_.width && high.y >= designSize_.height;
}

// One texel to a pixel: the rectangle's pixel size is the texture's, on
// whole pixels. Nearest sampling then gives the texels exactly.
bool GlesCanvas::oneTexelAPixel(Vec2 low, Vec2 high, const GlesTexture& gpu) const {
    const float sx = designSize_.width > 0 ? viewport_.width / designSize_.width : 1;
    const float sy = designSize_.height > 0 ? viewport_.height / designSize_.height : 1;
    const float x0 = low.x * sx, y0 = low.y * sy;
    const float w = (high.x - low.x) * sx, h = (high.y - low.y) * sy;
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < 0.01f; };
    return std::fabs(w - static_cast<float>(gpu.width)) < 0.01f &&
           std::fabs(h - static_cast<float>(gpu.height)) < 0.01f && whole(x0) && whole(y0);
}

bool GlesCanvas::outsideClip(Vec2 low, Vec2 high) const {
    if (clips_.empty()) return false;
    const GlesRect& clip = clips_.back();
    const float sx = designSize_.width > 0 ? viewport_.width / designSize_.width : 1;
    const float sy = designSize_.height > 0 ? viewport_.height / designSize_.height : 1;
    const float x0 = viewport_.x + low.x * sx, x1 = viewport_.x + high.x * sx;
    const float y0 = viewport_.y + low.y * sy, y1 = viewport_.y + high.y * sy;
    return x1 <= static_cast<float>(clip.x) || x0 >= static_cast<float>(clip.x + clip.width) ||
           y1 <= static_cast<float>(clip.y) || y0 >= static_cast<float>(clip.y + clip.height);
}

void GlesCanvas::pushClip(const Rect& worldRect) {
    closeBatch();
    const float sx = designSize_.width > 0 ? viewport_.width / designSize_.width : 1;
    const float sy = designSize_.height > 0 ? viewport_.height / designSize_.height : 1;
    const int x0 = viewport_.x + roundToPixel(worldRect.getMinX() * sx);
    const int y0 = viewport_.y + roundToPixel(worldRect.getMinY() * sy);
    const int x1 = viewport_.x + roundToPixel(worldRect.getMaxX() * sx);
    const int y1 = viewport_.y + roundToPixel(worldRect.getMaxY() * sy);
    GlesRect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    clips_.push_back(clips_.empty() ? r : intersect(clips_.back(), r));
    applyClip();
}

void GlesCanvas::popClip() {
    closeBatch();
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

// The clip in force for the triangles that come: an empty one draws nothing
// until it is popped. GL's scissor follows when the draws are sent.
void GlesCanvas::applyClip() {
    clipEmpty_ = !clips_.empty() && (clips_.back().width <= 0 || clips_.back().height <= 0);
}

void GlesCanvas::setScissor(bool on, const GlesRect& r) {
    if (!on) {
        if (scissor_ != 0) glDisable(GL_SCISSOR_TEST);
        scissor_ = 0;
        return;
    }
    if (scissor_ != 1) glEnable(GL_SCISSOR_TEST);
    if (scissor_ != 1 || r.x != scissorRect_.x || r.y != scissorRect_.y || r.width != scissorRect_.width ||
        r.height != scissorRect_.height) {
        glScissor(r.x, r.y, r.width, r.height);
    }
    scissor_ = 1;
    scissorRect_ = r;
}

void GlesCanvas::setBlending(bool on) {
    const int wanted = on ? 1 : 0;
    if (blending_ == wanted) return;
    if (on) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    blending_ = wanted;
}

void GlesCanvas::closeBatch() {
    if (!batchOpen()) return;
    Draw draw;
    draw.texture = batchTexture_;
    draw.gpu = batchGpu_;
    draw.blended = batchBlended_;
    draw.nearest = batchNearest_;
    draw.clipped = !clips_.empty();
    if (draw.clipped) draw.clip = clips_.back();
    draw.first = static_cast<GLint>(batchStart_);
    draw.count = static_cast<GLsizei>(frameVertices_.size() - batchStart_);
    draws_.push_back(draw);
    batchStart_ = frameVertices_.size();
}

// The frame's vertices go to GL in one upload; then each batch is one draw.
void GlesCanvas::flush() {
    closeBatch();
    if (!draws_.empty()) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frameVertices_.size() * sizeof(GlVertex)),
                     frameVertices_.data(), GL_STREAM_DRAW);
        glesCheck("glBufferData");
        for (const Draw& draw : draws_) {
            glBindTexture(GL_TEXTURE_2D, draw.texture);
            if (draw.gpu) textures_.useFilter(draw.gpu, draw.nearest);
            setBlending(draw.blended);
            setScissor(draw.clipped, draw.clip);
            glDrawArrays(GL_TRIANGLES, draw.first, draw.count);
            glesCheck("glDrawArrays");
            ++drawCalls_;
        }
    }
    draws_.clear();
    frameVertices_.clear();
    batchStart_ = 0;
}

bool GlesCanvas::holdsCurrentContext() const {
    return program_.isValid() && vertexBuffer_ != 0 && glIsProgram(program_.name()) == GL_TRUE &&
           glIsBuffer(vertexBuffer_) == GL_TRUE;
}

void GlesCanvas::contextLost() {
    frameVertices_.clear();
    draws_.clear();
    batchStart_ = 0;
    scissor_ = -1;
    batchGpu_ = nullptr;
    clips_.clear();
    textures_.abandon();
    program_.abandon();
    vertexBuffer_ = 0;
    blending_ = -1;
    if (!program_.create()) {
        LUMO_LOGE("GlesCanvas: no shader program in the new context; nothing will be drawn");
    }
    glGenBuffers(1, &vertexBuffer_);
}

}  // namespace engine
