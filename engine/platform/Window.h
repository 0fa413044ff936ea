#pragma once
// Window: an SDL2 window that shows the 1920 x 1080 design frame scaled to
// fit, letterboxed, full screen or at a given size. SDL only opens the window
// and makes its GL context: an OpenGL ES 2.0 context, or where the driver has
// none a desktop OpenGL context that runs the same shaders; the GLES canvas,
// the box's own, draws into it (vsync where the driver offers it).
//
//   auto window = Window::create({.width = 1280, .height = 720});
//   window->drawFrame(*Director::getInstance());   // draws and presents
//
// drawFrame sets the Director's frame size from the letterbox, so the design
// window stays 1920 x 1080 whatever the window's size.

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/gles/GlesCanvas.h"
#include "engine/platform/Letterbox.h"

namespace engine {

class Director;

class Window {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        // The display's size at its origin, borderless, and full screen asked
        // of the window manager where there is one (no mode change): the
        // whole frame shows under a compositor such as cage, a window
        // manager, or a bare X server with none.
        bool fullscreen = false;
        bool vsync = true;
        bool hidden = false;  // benchmarks and tests
        std::string title = "Lumo";
    };

    // nullptr, with the reason in `error` when given, when SDL cannot open one.
    static std::unique_ptr<Window> create(const Options& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void drawFrame(Director& director);

    // The letterbox for the current output size, and output pixels per
    // window point (for mouse coordinates).
    Letterbox letterbox() const;
    float pixelsPerPointX() const;
    float pixelsPerPointY() const;

    bool hasVsync() const { return vsync_; }
    // "opengles2" or "opengl" (the desktop fallback), then the driver's name.
    const std::string& rendererName() const { return rendererName_; }
    bool isDesktopGl() const { return desktopGl_; }
    SDL_Window* sdlWindow() const { return window_; }
    GlesCanvas& canvas() { return *canvas_; }

    // Where the window opens: the display's bounds for full screen, else
    // the size asked for, centred.
    struct Placement {
        int x, y, width, height;
    };
    static Placement placement(const Options& options);

private:
    Window() = default;
    bool open(const Options& options, std::string* error);
    // The window and its context, ES 2.0 or desktop GL; false when SDL gives none.
    bool openWithContext(const Options& options, bool desktopGl);
    void closeWindow();
    void outputSize(int& w, int& h) const;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlesCanvas> canvas_;
    bool desktopGl_ = false;
    bool videoStarted_ = false;
    bool vsync_ = false;
    std::string rendererName_;
};

}  // namespace engine
