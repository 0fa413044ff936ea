#include "engine/gles/GlesCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Texture2D.h"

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
    batch_.clear();
    glViewport(0, 0, framebufferWidth_, framebufferHeight_);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    setUpState();
    // Nothing may spill out of the viewport (into letterbox bars).
    clips_.assign(1, viewport_);
    applyClip();
}

void GlesCanvas::endFrame() {
    flush();
    clips_.clear();
    clipEmpty_ = false;
    glDisable(GL_SCISSOR_TEST);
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
    if (!gpu) return;   // a size-only or failed image draws nothing
    const bool blended = !(opaque && gpu->opaque);
    if (!batch_.empty() && (gpu->name != batchTexture_ || blended != batchBlended_)) flush();
    batchTexture_ = gpu->name;
    batchBlended_ = blended;
    batch_.insert(batch_.end(), scratch_.begin(), scratch_.end());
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
    flush();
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
    flush();
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void GlesCanvas::applyClip() {
    if (clips_.empty()) {
        clipEmpty_ = false;
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const GlesRect& r = clips_.back();
    clipEmpty_ = r.width <= 0 || r.height <= 0;
    if (clipEmpty_) return;   // nothing is drawn until it is popped
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.width, r.height);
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

void GlesCanvas::flush() {
    if (batch_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    setBlending(batchBlended_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(GlVertex)), batch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    ++drawCalls_;
    batch_.clear();
}

bool GlesCanvas::holdsCurrentContext() const {
    return program_.isValid() && vertexBuffer_ != 0 && glIsProgram(program_.name()) == GL_TRUE &&
           glIsBuffer(vertexBuffer_) == GL_TRUE;
}

void GlesCanvas::contextLost() {
    batch_.clear();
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
