#include "engine/platform/Window.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/RenderServices.h"

namespace engine {

namespace {
const Size kDesign{1920, 1080};
}

Window::Placement Window::placement(const Options& options) {
    Placement place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width > 0 ? options.width : 1280,
                    options.height > 0 ? options.height : 720};
    SDL_Rect bounds;
    if (options.fullscreen && SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
        place = {bounds.x, bounds.y, bounds.w, bounds.h};
    }
    return place;
}

std::unique_ptr<Window> Window::create(const Options& options, std::string* error) {
    std::unique_ptr<Window> window(new Window());
    if (!window->open(options, error)) return nullptr;
    return window;
}

bool Window::open(const Options& options, std::string* error) {
    // The system's own screen blanking and DPMS stay on: SDL would otherwise
    // hold them off for as long as the window exists, and a home screen
    // exists all day. (The launcher has a screen saver of its own.)
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    const Placement place = placement(options);
    if (options.fullscreen) flags |= SDL_WINDOW_BORDERLESS;
    window_ = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height, flags);
    if (!window_) {
        if (error) *error = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    // Where a window manager or compositor runs, it is asked for full
    // screen too; without one (a bare X server) the request goes nowhere and
    // the window already covers the display.
    if (options.fullscreen && SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        LUMO_LOGW("Window: no full screen (%s); the window covers the display", SDL_GetError());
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
    RenderServices::install();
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
