#include "engine/platform/Window.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/portable/PortableServices.h"

namespace engine {

namespace {
const Size kDesign{1920, 1080};
}

std::unique_ptr<Window> Window::create(const Options& options, std::string* error) {
    std::unique_ptr<Window> window(new Window());
    if (!window->open(options, error)) return nullptr;
    return window;
}

bool Window::open(const Options& options, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    const int w = options.width > 0 ? options.width : 1280;
    const int h = options.height > 0 ? options.height : 720;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        if (error) *error = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!renderer_) {
        LUMO_LOGW("Window: no GPU renderer (%s); using the software renderer", SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        if (error) *error = std::string("SDL renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        rendererName_ = info.name;
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    canvas_ = std::make_unique<SdlCanvas>(renderer_);
    PortableServices::install();
    return true;
}

Window::~Window() {
    canvas_.reset();   // GPU copies of textures before their renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Letterbox Window::letterbox() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Letterbox::fit(w, h, kDesign);
}

float Window::pixelsPerPointX() const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    return ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
}

float Window::pixelsPerPointY() const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    return wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
}

void Window::drawFrame(Director& director) {
    const Letterbox box = letterbox();
    // The exact design aspect keeps the design window 1920 x 1080; the
    // viewport's whole pixels may differ from it by a fraction.
    const Size frame(kDesign.width * box.scale, kDesign.height * box.scale);
    if (frame.width > 0 && !(director.getFrameSize() == frame)) director.setFrameSize(frame);
    canvas_->setViewport(box.viewport, director.getWinSize());
    canvas_->drawFrame(director);
    SDL_RenderPresent(renderer_);
}

}  // namespace engine
