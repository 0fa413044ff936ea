#pragma once
// OffscreenRenderer: draws the Director's scene without a display, for
// headless runs, screenshots, tests and benchmarks.
//
// It starts SDL's video with the offscreen driver (unless video already runs),
// takes a GPU renderer (OpenGL through EGL, or OpenGL ES 2) and draws into a
// target texture of the frame size, which it reads back for pixels and PNG
// screenshots. Where no GL context can be had it falls back to SDL's software
// renderer and says so in a log line.
//
//   auto r = OffscreenRenderer::create();          // 1920 x 1080
//   r->drawFrame();                                 // the running scene
//   r->saveScreenshot("home.png");
//   Color4B c = r->readPixel(10, 10);               // pixel row 0 is the top

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Texture2D.h"
#include "engine/render/SdlCanvas.h"

namespace engine {

class Director;

class OffscreenRenderer {
public:
    struct Options {
        int width = 1920;
        int height = 1080;
        // Installs the real image decoder and text renderer (RenderServices).
        bool installServices = true;
        // Skips the GPU renderers (for comparison and for testing the fallback).
        bool forceSoftware = false;
        Color4B clearColor{0, 0, 0, 255};
    };

    // nullptr, with the reason in `error` when given, when SDL cannot start.
    static std::unique_ptr<OffscreenRenderer> create(const Options& options, std::string* error = nullptr);
    static std::unique_ptr<OffscreenRenderer> create() { return create(Options{}); }
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Draws the running scene of `director` (the current instance when
    // omitted) into the frame; sets the Director's frame size to this one.
    void drawFrame(Director& director);
    void drawFrame();

    // Pixel (x, y) of the last frame, origin top-left; transparent black
    // outside the frame.
    Color4B readPixel(int x, int y) const;
    // The pixel that holds a design point (origin lower-left, y up).
    Color4B readPixelAt(Vec2 design) const;
    // The whole frame, RGBA8, top row first.
    Image readPixels() const;
    bool saveScreenshot(const std::string& path, std::string* error = nullptr) const;

    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Renderer* renderer() const { return renderer_; }
    SdlCanvas& canvas() { return *canvas_; }
    // The SDL renderer's name ("opengl", "opengles2" or "software").
    const std::string& rendererName() const { return rendererName_; }
    bool isSoftware() const { return rendererName_ == "software"; }

private:
    OffscreenRenderer() = default;
    bool start(const Options& options, std::string* error);
    bool createGpuRenderer();
    bool createSoftwareRenderer();

    int width_ = 0;
    int height_ = 0;
    Color4B clear_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* softwareSurface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
    std::string rendererName_;
};

}  // namespace engine
