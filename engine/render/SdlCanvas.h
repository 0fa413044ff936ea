#pragma once
// SdlCanvas: the Canvas on an SDL2 renderer.
//
// Design units map onto a viewport rectangle of the current render target
// (the whole target, or the letterboxed part of a window): x grows right,
// y grows up in design space and down in pixels, so y is flipped here.
//
// Textures are uploaded from Texture2D pixels the first time they are drawn
// and again whenever their revision changes; the GPU handle lives on the
// Texture2D. A texture decoded from a file gives up its CPU copy once
// uploaded; when its GPU copy is gone (releaseTextures) it is decoded again
// from its source file on its next draw. Every handle this canvas made is freed by releaseTextures() (and
// the destructor), which must run before the SDL renderer is destroyed.
//
// Colours are straight alpha, blended with SDL_BLENDMODE_BLEND; the vertex
// colour multiplies the texture. What is fully opaque (an image without a
// transparent pixel, or no image, under vertex colours of alpha 255) is drawn
// without blending, which gives the same pixels for less fill work; and the
// frame's clear is skipped when its first drawing is such a rectangle that
// covers the whole target (a full-screen wallpaper). An image drawn unscaled
// on whole pixels is sampled nearest, which gives the same pixels as linear.

#include <SDL.h>

#include <map>
#include <vector>

#include "engine/core/Canvas.h"
#include "engine/core/Geometry.h"

namespace engine {

class Director;

class SdlCanvas : public Canvas {
public:
    explicit SdlCanvas(SDL_Renderer* renderer);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Where the design window (designSize units, origin lower-left) lands in
    // the render target, in pixels (origin top-left).
    void setViewport(const SDL_Rect& pixels, Size designSize);
    const SDL_Rect& getViewport() const { return viewport_; }

    // One whole frame: uploads the textures the Director was asked to
    // prepare, clears the target to `clear` (the letterbox bars included),
    // then draws the Director's scene inside the viewport.
    void drawFrame(Director& director, Color4B clear = {0, 0, 0, 255});

    void drawTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                       const AffineTransform& toWorld) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    // Frees the GPU copy of every texture this canvas uploaded; they upload
    // again on their next draw.
    void releaseTextures();

    // Design point to target pixel (origin top-left).
    SDL_FPoint toPixels(Vec2 design) const;

    // Counters for tests and benchmarks.
    size_t liveTextureCount() const { return uploaded_.size(); }
    unsigned uploadCount() const { return uploads_; }

private:
    struct Upload {
        Texture2D* texture;
        bool opaque;   // no pixel with alpha below 255
        SDL_ScaleMode scaleMode;
    };
    SDL_Texture* textureFor(const Texture2D& texture);
    // Linear where texels are scaled or fall between pixels; nearest where
    // each pixel shows one texel (the same picture for less work).
    void setScaleMode(SDL_Texture* handle, Upload& upload, SDL_ScaleMode mode);
    // The clear that drawFrame put off, done unless the frame's first
    // drawing is an opaque rectangle (pixel bounds; null: it is not) that
    // hides the whole target.
    void clearUnlessCovered(const SDL_FRect* opaqueRect);
    void clearNow();
    SDL_Texture* createTexture(const Texture2D& texture);
    void forget(void* handle);
    void applyClip();

    SDL_Renderer* renderer_;
    SDL_Rect viewport_{0, 0, 1920, 1080};
    float scaleX_ = 1, scaleY_ = 1;
    float designHeight_ = 1080;

    std::vector<SDL_Rect> clips_;   // pixel rectangles, already intersected
    bool clipEmpty_ = false;

    bool clearPending_ = false;
    Color4B clearColor_{0, 0, 0, 255};

    std::map<void*, Upload> uploaded_;   // SDL_Texture* -> its Texture2D
    unsigned uploads_ = 0;
    std::vector<SDL_Vertex> scratch_;
};

}  // namespace engine
