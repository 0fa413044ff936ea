#pragma once
// GlesCanvas: the Canvas on OpenGL ES 2.0, drawing into whatever context and
// framebuffer are current (the host's GL surface on a box, a pbuffer in
// tests).
//
// One shader program; triangles are transformed to the design frame on the
// CPU and batched until the texture, the blending or the clip changes, so a
// screen of sprites costs a few draw calls. Clips are scissor rectangles;
// triangles wholly outside the clip are dropped before their texture is
// uploaded. Triangles that cover with opaque colour (an opaque image or fill
// at full opacity) are drawn without blending. Colours are straight alpha,
// blended source-over; the vertex colour multiplies the texture. A frame
// starts with a clear unless its first picture is an opaque image over the
// whole framebuffer (a wallpaper), which would cover it anyway. An image
// drawn upright at its own pixel size on whole pixels is sampled nearest, so
// its texels come out exactly; everything else is sampled linearly. With
// LUMO_GL_DEBUG=1 every GL call is followed by a glGetError check (GlesDebug).
//
//   GlesCanvas canvas;                       // with the context current
//   canvas.setFramebufferSize(w, h);
//   canvas.setViewport({0, 0, w, h}, director->getWinSize());
//   canvas.drawFrame(*director);
//
// A new context (the old one was lost) takes contextLost(): the canvas
// forgets its GPU objects without touching the dead context and makes them
// again, and each texture uploads again on its next draw.

#include <cstddef>
#include <vector>

#include "engine/core/Canvas.h"
#include "engine/core/Geometry.h"
#include "engine/gles/GlesProgram.h"
#include "engine/gles/GlesTextures.h"

namespace engine {

class Director;

// A rectangle of framebuffer pixels, origin bottom-left as in GL.
struct GlesRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class GlesCanvas : public Canvas {
public:
    // Makes the program in the current context; isValid() says whether it could.
    GlesCanvas();
    ~GlesCanvas() override;
    GlesCanvas(const GlesCanvas&) = delete;
    GlesCanvas& operator=(const GlesCanvas&) = delete;

    bool isValid() const { return program_.isValid(); }

    // Where the design window (designSize units, origin lower-left) lands in
    // the framebuffer, in pixels; the rest of the framebuffer is only cleared.
    void setViewport(const GlesRect& pixels, Size designSize);
    void setFramebufferSize(int width, int height);

    // One whole frame: uploads the textures the Director was asked to
    // prepare, clears the framebuffer to `clear`, draws the Director's scene
    // inside the viewport, then deletes the GPU copies of the textures that
    // nothing draws any more (GlesTextures).
    void drawFrame(Director& director, Color4B clear = {0, 0, 0, 255});
    // The same in two halves, for drawing without a Director: primitives go
    // between them, clipped to the viewport.
    void beginFrame(Color4B clear = {0, 0, 0, 255});
    void endFrame();

    void drawTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                       const AffineTransform& toWorld) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    // Sends the frame's triangles to GL: one vertex upload, then a draw per
    // batch (drawFrame does at its end).
    void flush();

    // The context this canvas drew into is gone and a new one is current.
    void contextLost();
    // Whether the current context still holds this canvas's program and
    // vertex buffer: true when the host made a new surface around the same
    // context, whose GPU objects then stay in use (nothing is made again).
    bool holdsCurrentContext() const;
    // Frees every GPU copy of a texture; they upload again on their next draw.
    void releaseTextures() { textures_.releaseAll(); }

    // Counters for tests and benchmarks.
    size_t liveTextureCount() const { return textures_.liveCount(); }
    size_t liveTextureBytes() const { return textures_.liveBytes(); }
    unsigned uploadCount() const { return textures_.uploadCount(); }
    unsigned drawCallCount() const { return drawCalls_; }

private:
    struct GlVertex {
        float x, y;
        float u, v;
        uint8_t r, g, b, a;
    };

    void setUpState();
    void applyClip();
    void clearNow();
    bool wholeTextureRect(size_t count, Vec2 low, Vec2 high) const;
    bool coversFramebuffer(Vec2 low, Vec2 high) const;
    bool oneTexelAPixel(Vec2 low, Vec2 high, const GlesTexture& gpu) const;
    // True when a design-frame box lies wholly outside the current clip.
    bool outsideClip(Vec2 low, Vec2 high) const;
    void setBlending(bool on);

    GlesProgram program_;
    GlesTextures textures_;
    GLuint vertexBuffer_ = 0;

    GlesRect viewport_{0, 0, 1920, 1080};
    int framebufferWidth_ = 1920;
    int framebufferHeight_ = 1080;
    Size designSize_{1920, 1080};

    std::vector<GlesRect> clips_;  // already intersected
    bool clipEmpty_ = false;

    // A run of the frame's vertices drawn with one texture, blending,
    // sampling and clip: one glDrawArrays.
    struct Draw {
        GLuint texture = 0;
        const GlesTexture* gpu = nullptr;  // nullptr for the white texture
        bool blended = true;
        bool nearest = false;
        bool clipped = false;
        GlesRect clip;
        GLint first = 0;
        GLsizei count = 0;
    };

    bool batchOpen() const { return frameVertices_.size() > batchStart_; }
    void closeBatch();
    void setScissor(bool on, const GlesRect& r);

    std::vector<GlVertex> scratch_;        // one call's vertices, in the design frame
    std::vector<GlVertex> frameVertices_;  // every batch of the frame, uploaded once
    size_t batchStart_ = 0;                // where the open batch begins
    std::vector<Draw> draws_;
    int scissor_ = -1;  // GL's scissor test: -1 unknown, 0 off, 1 on at scissorRect_
    GlesRect scissorRect_;
    GLuint batchTexture_ = 0;
    bool batchBlended_ = true;
    bool batchNearest_ = false;
    const GlesTexture* batchGpu_ = nullptr;  // the batch's texture record; nullptr for white
    Color4B clearColor_{0, 0, 0, 255};
    bool clearPending_ = false;
    int blending_ = -1;  // GL's blend state: -1 unknown, 0 off, 1 on
    unsigned drawCalls_ = 0;
};

}  // namespace engine
