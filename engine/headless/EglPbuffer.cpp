/*
 * Gives the program an OpenGL ES 2.0 context that draws into an off-screen EGL pbuffer, so no
 * window is needed. Creation goes through display, API binding, config, context and surface, then
 * makes the context current; the first step that fails ends it with a reason naming the EGL call.
 * The GL calls here act on whichever context is current, so this one must be current before pixels
 * are read. The context that was current before is remembered and bound again on release.
 */
#include "engine/headless/EglPbuffer.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Tries Mesa's surfaceless platform first, which needs no display server, and falls back to the
// default display when the entry point is absent or initialisation fails. A display returned from
// here is already initialised.
EGLDisplay openDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    return EGL_NO_DISPLAY;
}

// eglGetError() also resets the stored error, so this must run straight after the failing call,
// before another EGL call replaces the code.
std::string eglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof(code), "0x%04x", eglGetError());
    return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

std::unique_ptr<EglPbuffer> EglPbuffer::create(int width, int height, std::string* error) {
    std::unique_ptr<EglPbuffer> pbuffer(new EglPbuffer);
    std::string reason;
    // A failed start can leave a partly built object. Its destructor frees what was made, and the
    // reason is already text by then, so that clean-up cannot change it.
    if (!pbuffer->start(width, height, &reason)) {
        if (error) *error = reason;
        return nullptr;
    }
    return pbuffer;
}

bool EglPbuffer::start(int width, int height, std::string* error) {
    width_ = width;
    height_ = height;
    display_ = openDisplay();
    if (display_ == EGL_NO_DISPLAY) {
        *error = eglError("eglInitialize");
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        *error = eglError("eglBindAPI");
        return false;
    }
    // What a box's GL surface view asks for: 8-8-8-8, 24 depth, 8 stencil.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       24,
                                       EGL_STENCIL_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The colour, depth and stencil sizes are minimums, and a search without a match still
    // succeeds with a count of 0, hence both tests.
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count < 1) {
        *error = eglError("eglChooseConfig");
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) {
        *error = eglError("eglCreateContext");
        return false;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, surfaceAttributes);
    if (surface_ == EGL_NO_SURFACE) {
        *error = eglError("eglCreatePbufferSurface");
        return false;
    }
    if (!makeCurrent()) {
        *error = eglError("eglMakeCurrent");
        return false;
    }
    return true;
}

EglPbuffer::~EglPbuffer() {
    if (display_ == EGL_NO_DISPLAY) return;
    // EGL puts off destroying a context or surface that is still current, so it is unbound first.
    if (eglGetCurrentContext() == context_) release();
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    // The display stays initialised: EGL shares it across the process, and
    // another pbuffer of this process may still use it.
}

bool EglPbuffer::makeCurrent() {
    // Saved only on a real switch: a second call while this context is current would otherwise
    // record it as its own predecessor, and release() would bind it again.
    if (eglGetCurrentContext() != context_) {
        previousDisplay_ = eglGetCurrentDisplay();
        previousDraw_ = eglGetCurrentSurface(EGL_DRAW);
        previousRead_ = eglGetCurrentSurface(EGL_READ);
        previousContext_ = eglGetCurrentContext();
    }
    return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

bool EglPbuffer::swapBuffers() {
    const bool swapped = eglSwapBuffers(display_, surface_) == EGL_TRUE;
    // eglSwapBuffers has no effect on a pbuffer, so the flush is what sends the queued commands
    // on.
    glFlush();
    return swapped;
}

void EglPbuffer::release() {
    if (previousContext_ != EGL_NO_CONTEXT && previousDisplay_ != EGL_NO_DISPLAY) {
        eglMakeCurrent(previousDisplay_, previousDraw_, previousRead_, previousContext_);
    } else {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    previousContext_ = EGL_NO_CONTEXT;
}

Image EglPbuffer::readPixels() const {
    Image image;
    image.width = width_;
    image.height = height_;
    // Four bytes per pixel, so a width of 1920 gives 7680. A row is a multiple of 4 at any width,
    // and the pack alignment of 4 adds no padding.
    const size_t row = static_cast<size_t>(width_) * 4;
    image.rgba.resize(row * static_cast<size_t>(height_));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL's rows run bottom-up: flip in place, one row of scratch, no second frame.
    std::vector<uint8_t> scratch(row);
    // With 5 rows this swaps 0 with 4 and 1 with 3, and row 2 stays where it is.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = image.rgba.data() + static_cast<size_t>(top) * row;
        uint8_t* b = image.rgba.data() + static_cast<size_t>(bottom) * row;
        std::memcpy(scratch.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, scratch.data(), row);
    }
    return image;
}

}  // namespace engine
