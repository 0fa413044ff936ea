/*
 * Renders a Director's scene into an EGL pbuffer through a GlesCanvas and reads pixels back from
 * it. Creation makes the pbuffer first, because the canvas needs a current context, and then sizes
 * the canvas to match. Each draw records the Director's design size, which later turns design
 * points into pixels. Drawing and reading do not rebind the context, so it must still be current.
 */
#include "engine/headless/OffscreenRenderer.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "engine/core/Director.h"
#include "engine/portable/ImageWriter.h"
#include "engine/portable/PortableServices.h"

namespace engine {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(const Options& options, std::string* error) {
    std::unique_ptr<OffscreenRenderer> r(new OffscreenRenderer());
    if (!r->start(options, error)) return nullptr;
    return r;
}

bool OffscreenRenderer::start(const Options& options, std::string* error) {
    // A zero or negative size falls back to 1920 or 1080, each side on its own.
    width_ = options.width > 0 ? options.width : 1920;
    height_ = options.height > 0 ? options.height : 1080;
    clear_ = options.clearColor;
    std::string reason;
    surface_ = EglPbuffer::create(width_, height_, &reason);
    if (!surface_) {
        if (error) *error = "offscreen GL context: " + reason;
        return false;
    }
    canvas_ = std::make_unique<GlesCanvas>();
    if (!canvas_->isValid()) {
        if (error) *error = "offscreen GL context: no shader program";
        return false;
    }
    canvas_->setFramebufferSize(width_, height_);
    if (options.installServices) PortableServices::install();
    return true;
}

OffscreenRenderer::~OffscreenRenderer() {
    // GPU copies of textures go while their context is current.
    if (surface_) surface_->makeCurrent();
    canvas_.reset();
    surface_.reset();
}

void OffscreenRenderer::drawFrame() { drawFrame(*Director::getInstance()); }

void OffscreenRenderer::drawFrame(Director& director) {
    const Size frame(static_cast<float>(width_), static_cast<float>(height_));
    // The frame size is set before the design size is read, so that a design size depending on the
    // frame is up to date.
    if (!(director.getFrameSize() == frame)) director.setFrameSize(frame);
    designSize_ = director.getWinSize();
    canvas_->setViewport({0, 0, width_, height_}, designSize_);
    canvas_->drawFrame(director, clear_);
}

void OffscreenRenderer::finish() const { glFinish(); }

Color4B OffscreenRenderer::readPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    uint8_t px[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom.
    glReadPixels(x, height_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return {px[0], px[1], px[2], px[3]};
}

Color4B OffscreenRenderer::readPixelAt(Vec2 design) const {
    // With a 1280 x 720 design on a 1920 x 1080 frame both factors are 1.5, so design point (640,
    // 180) becomes x = 960 and y = 1080 - 270 = 810, counted from the top.
    const float sx = designSize_.width > 0 ? static_cast<float>(width_) / designSize_.width : 1.0f;
    const float sy = designSize_.height > 0 ? static_cast<float>(height_) / designSize_.height : 1.0f;
    const float px = design.x * sx;
    const float py = static_cast<float>(height_) - design.y * sy;
    return readPixel(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
}

Image OffscreenRenderer::readPixels() const { return surface_->readPixels(); }

bool OffscreenRenderer::saveScreenshot(const std::string& path, std::string* error) const {
    return ImageWriter::savePng(readPixels(), path, error);
}

}  // namespace engine
