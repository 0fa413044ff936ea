#pragma once
// OffscreenRenderer: draws the Director's scene without a display, for
// headless runs, screenshots, tests and benchmarks, with the same canvas the
// box draws with (GlesCanvas).
//
// It makes an OpenGL ES 2.0 context on an EGL pbuffer of the frame size
// (EglPbuffer: Mesa's surfaceless platform here, llvmpipe, no display) and
// reads the frame back with glReadPixels for pixels and PNG screenshots.
//
//   auto r = OffscreenRenderer::create();          // 1920 x 1080
//   r->drawFrame();                                 // the running scene
//   r->saveScreenshot("home.png");
//   Color4B c = r->readPixel(10, 10);               // pixel row 0 is the top
//
// The context is current on the thread that made the renderer; draw and read
// on that thread.

#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Texture2D.h"
#include "engine/gles/GlesCanvas.h"
#include "engine/headless/EglPbuffer.h"

namespace engine {

class Director;

class OffscreenRenderer {
public:
    struct Options {
        int width = 1920;
        int height = 1080;
        // Installs the portable image decoder and text renderer (PortableServices).
        bool installServices = true;
        Color4B clearColor{0, 0, 0, 255};
    };

    // nullptr, with the reason in `error` when given, when EGL gives no context.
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
    GlesCanvas& canvas() { return *canvas_; }
    // Waits until GL has finished the frame (benchmarks time whole frames).
    void finish() const;

private:
    OffscreenRenderer() = default;
    bool start(const Options& options, std::string* error);

    int width_ = 0;
    int height_ = 0;
    Color4B clear_;
    Size designSize_{1920, 1080};
    std::unique_ptr<EglPbuffer> surface_;
    std::unique_ptr<GlesCanvas> canvas_;
};

}  // namespace engine
