#pragma once
// EglPbuffer: a GLES 2.0 context on an offscreen pbuffer, made current on the
// calling thread, for tests and benchmarks of code that draws into "whatever
// context is current". It takes Mesa's surfaceless platform (no display, no
// GPU needed: llvmpipe), else the default display.
//
//   auto gl = EglPbuffer::create(1920, 1080);
//   ... draw ...
//   engine::Image frame = gl->readPixels();   // top row first

#include <EGL/egl.h>

#include <memory>
#include <string>

#include "engine/core/Texture2D.h"

class EglPbuffer {
public:
    // nullptr, with the reason in `error`, when EGL cannot give one.
    static std::unique_ptr<EglPbuffer> create(int width, int height, std::string* error = nullptr);
    ~EglPbuffer();
    EglPbuffer(const EglPbuffer&) = delete;
    EglPbuffer& operator=(const EglPbuffer&) = delete;

    // Makes this context current, remembering the one that was.
    bool makeCurrent();
    // Puts back the context that was current before makeCurrent() (another
    // library's, such as SDL's, which caches what it made current), or none.
    void release();
    // Ends a frame as a window's swap does: eglSwapBuffers, which a pbuffer
    // ignores, then glFlush, so the driver's queued work for it is done and
    // freed.
    bool swapBuffers();
    // The surface's pixels, RGBA8, top row first (glReadPixels, flipped).
    engine::Image readPixels() const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    EglPbuffer() = default;
    bool start(int width, int height, std::string* error);

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLDisplay previousDisplay_ = EGL_NO_DISPLAY;
    EGLSurface previousDraw_ = EGL_NO_SURFACE;
    EGLSurface previousRead_ = EGL_NO_SURFACE;
    EGLContext previousContext_ = EGL_NO_CONTEXT;
    int width_ = 0;
    int height_ = 0;
};
