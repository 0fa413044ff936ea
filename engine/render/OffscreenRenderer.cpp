/*
 * Renders the Director's scene into a texture and reads it back. start sets up SDL video, a GPU or
 * software renderer, the target texture and the canvas, in that order, because each needs the one
 * before. The target is made current once in start, and both drawing and reading rely on it: code
 * that changes it through renderer() must put it back. Frames are drawn in the Director's design
 * coordinates, while pixels are read in rows from the top.
 */
#include "engine/render/OffscreenRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/ImageWriter.h"
#include "engine/render/RenderServices.h"

namespace engine {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(const Options& options,
                                                             std::string* error) {
    std::unique_ptr<OffscreenRenderer> r(new OffscreenRenderer());
    // A start that fails halfway is cleaned up by the destructor, which is why it tests each
    // member before freeing it.
    if (!r->start(options, error)) return nullptr;
    return r;
}

bool OffscreenRenderer::start(const Options& options, std::string* error) {
    width_ = options.width > 0 ? options.width : 1920;
    height_ = options.height > 0 ? options.height : 1080;
    clear_ = options.clearColor;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // No display is needed: the offscreen driver gives GL through EGL.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // SDL counts video starts, so the destructor gives back only the one taken here and leaves
    // video running for others who started it.
    videoStarted_ = true;
    // Set before a renderer is made, since SDL reads this hint at creation.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (options.forceSoftware || !createGpuRenderer()) {
        if (!options.forceSoftware) {
            LUMO_LOGW("OffscreenRenderer: no GL context (%s); using the software renderer",
                      SDL_GetError());
        }
        if (!createSoftwareRenderer()) {
            if (error) *error = std::string("SDL renderer: ") + SDL_GetError();
            return false;
        }
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) rendererName_ = info.name;
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                width_, height_);
    if (!target_ || SDL_SetRenderTarget(renderer_, target_) != 0) {
        if (error) *error = std::string("render target: ") + SDL_GetError();
        return false;
    }
    canvas_ = std::make_unique<SdlCanvas>(renderer_);
    if (options.installServices) RenderServices::install();
    return true;
}

bool OffscreenRenderer::createGpuRenderer() {
    // The window only provides a GL context. Its 64 x 64 size does not limit the frame, which is
    // drawn into the target texture.
    window_ = SDL_CreateWindow("lumo offscreen", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return false;
    // The outer loop sets the preference: desktop GL is tried before OpenGL ES 2, whatever order
    // SDL lists its drivers in.
    for (const char* name : {"opengl", "opengles2"}) {
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) != 0 || std::string(info.name) != name) continue;
            renderer_ = SDL_CreateRenderer(window_, i, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (renderer_) return true;
        }
    }
    // Leaves no window behind when the software renderer takes over.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
}

bool OffscreenRenderer::createSoftwareRenderer() {
    // The software renderer draws into this surface, so it must outlive the renderer; the
    // destructor frees it afterwards.
    softwareSurface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!softwareSurface_) return false;
    renderer_ = SDL_CreateSoftwareRenderer(softwareSurface_);
    return renderer_ != nullptr;
}

OffscreenRenderer::~OffscreenRenderer() {
    // GPU copies of textures go before the renderer that owns them.
    canvas_.reset();
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (softwareSurface_) SDL_FreeSurface(softwareSurface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenRenderer::drawFrame() { drawFrame(*Director::getInstance()); }

void OffscreenRenderer::drawFrame(Director& director) {
    const Size frame(static_cast<float>(width_), static_cast<float>(height_));
    // Set only when it differs, and before getWinSize is asked for below, so the viewport pairs
    // this frame with the design size that goes with it.
    if (!(director.getFrameSize() == frame)) director.setFrameSize(frame);
    canvas_->setViewport({0, 0, width_, height_}, director.getWinSize());
    canvas_->drawFrame(director, clear_);
}

Color4B OffscreenRenderer::readPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // If the read fails the result stays transparent black, the same as outside the frame.
    uint8_t px[4] = {0, 0, 0, 0};
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, px, 4);
    return {px[0], px[1], px[2], px[3]};
}

Color4B OffscreenRenderer::readPixelAt(Vec2 design) const {
    SDL_FPoint p = canvas_->toPixels(design);
    // Floor and not a plain cast: -0.5 becomes -1 and is rejected as outside, where a cast would
    // give 0 and read the edge pixel.
    return readPixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

Image OffscreenRenderer::readPixels() const {
    Image image;
    image.width = width_;
    image.height = height_;
    const size_t row = static_cast<size_t>(width_) * 4;
    image.rgba.resize(row * static_cast<size_t>(height_));
    // In bands: the renderer reads through a buffer of the size asked for,
    // and a whole frame's would be one more full-screen copy at once.
    constexpr int kBandRows = 64;
    for (int y = 0; y < height_; y += kBandRows) {
        // The last band takes what is left: 1080 rows make 16 bands of 64 and one of 56.
        SDL_Rect band{0, y, width_, std::min(kBandRows, height_ - y)};
        if (SDL_RenderReadPixels(renderer_, &band, SDL_PIXELFORMAT_RGBA32,
                                 image.rgba.data() + row * static_cast<size_t>(y), width_ * 4) != 0) {
            LUMO_LOGW("OffscreenRenderer: cannot read the frame: %s", SDL_GetError());
            break;
        }
    }
    return image;
}

bool OffscreenRenderer::saveScreenshot(const std::string& path, std::string* error) const {
    return ImageWriter::savePng(readPixels(), path, error);
}

}  // namespace engine
