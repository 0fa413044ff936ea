#include "engine/platform/Window.h"

#include <GLES2/gl2.h>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/portable/PortableServices.h"

namespace engine {

namespace {
const Size kDesign{1920, 1080};

// What the GLES canvas needs of a context: 8-bit colour, double buffered.
void requestContext(bool desktopGl) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (desktopGl) {
        // 2.1 runs the canvas's GLSL ES 1.00 shaders where the driver has
        // ES2 compatibility (every Mesa driver does).
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
}

}  // namespace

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
    if (!openWithContext(options, false)) {
        LUMO_LOGW("Window: no OpenGL ES 2.0 context (%s); trying desktop OpenGL", SDL_GetError());
        if (!openWithContext(options, true)) {
            if (error) *error = std::string("SDL GL context: ") + SDL_GetError();
            return false;
        }
    }
    vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    const auto* driver = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    rendererName_ = std::string(desktopGl_ ? "opengl" : "opengles2") + " (" + (driver ? driver : "?") + ")";
    canvas_ = std::make_unique<GlesCanvas>();
    if (!canvas_->isValid()) {
        if (error) *error = "the GL context runs no GLSL ES shaders";
        return false;
    }
    PortableServices::install();
    return true;
}

bool Window::openWithContext(const Options& options, bool desktopGl) {
    requestContext(desktopGl);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    const Placement place = placement(options);
    if (options.fullscreen) flags |= SDL_WINDOW_BORDERLESS;
    window_ = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height, flags);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) {
        closeWindow();
        return false;
    }
    desktopGl_ = desktopGl;
    // Where a window manager or compositor runs, it is asked for full
    // screen too; without one (a bare X server) the request goes nowhere and
    // the window already covers the display.
    if (options.fullscreen && SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        LUMO_LOGW("Window: no full screen (%s); the window covers the display", SDL_GetError());
    }
    return true;
}

void Window::closeWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

Window::~Window() {
    // GPU copies of textures go while their context is current.
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    canvas_.reset();
    closeWindow();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::outputSize(int& w, int& h) const {
    w = h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
}

Letterbox Window::letterbox() const {
    int w = 0, h = 0;
    outputSize(w, h);
    return Letterbox::fit(w, h, kDesign);
}

float Window::pixelsPerPointX() const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    outputSize(pw, ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    return ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
}

float Window::pixelsPerPointY() const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    outputSize(pw, ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    return wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
}

void Window::drawFrame(Director& director) {
    int w = 0, h = 0;
    outputSize(w, h);
    const Letterbox box = Letterbox::fit(w, h, kDesign);
    // The exact design aspect keeps the design window 1920 x 1080; the
    // viewport's whole pixels may differ from it by a fraction.
    const Size frame(kDesign.width * box.scale, kDesign.height * box.scale);
    if (frame.width > 0 && !(director.getFrameSize() == frame)) director.setFrameSize(frame);
    // The letterbox counts rows from the top, GL from the bottom.
    const SDL_Rect& v = box.viewport;
    canvas_->setFramebufferSize(w, h);
    canvas_->setViewport({v.x, h - v.y - v.h, v.w, v.h}, director.getWinSize());
    canvas_->drawFrame(director);
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
