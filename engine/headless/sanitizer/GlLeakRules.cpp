// The GL driver (Mesa through EGL) and fontconfig (which librsvg and Cairo use
// in the system host) keep process-wide caches
// that they never free; LeakSanitizer reports them at exit. They are listed
// here so that the sanitizer build still fails on leaks of our own. Every
// program that links the renderer gets this file in sanitizer builds.
//
// SDL and EGL may unload the GL libraries when they end, which would leave those
// allocations without a symbol to match; holding them loaded keeps the
// stacks readable.
//
// llvmpipe draws on the calling thread here (LP_NUM_THREADS=0): its worker
// threads, still winding down at exit, can crash LeakSanitizer's thread
// tracer, and the tests' frames are small.
#include <dlfcn.h>
#include <stdlib.h>

#include <initializer_list>

namespace {

struct KeepGlLoaded {
    KeepGlLoaded() {
        setenv("LP_NUM_THREADS", "0", 0);
        for (const char* lib : {"libEGL.so.1", "libGL.so.1", "libGLX.so.0", "libGLESv2.so.2", "libEGL_mesa.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
            dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        }
    }
} g_keepGlLoaded;

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libdrm\n"
           "leak:libglapi\n"
           // fontconfig's process-wide configuration, never finalised
           // while the system host's SVG icons may still use it.
           "leak:libfontconfig.so\n";
}
