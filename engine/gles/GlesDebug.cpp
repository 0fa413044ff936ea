/*
 * Reads the debug switch from the environment once, and drains GL's error flags into the log on
 * request.
 */
#include "engine/gles/GlesDebug.h"

#include <GLES2/gl2.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

bool glesDebugEnabled() {
    static const bool enabled = [] {
        const char* value = std::getenv("LUMO_GL_DEBUG");
        // Unset, empty and "0" mean off; any other text, even "00", means on.
        return value && *value && std::strcmp(value, "0") != 0;
    }();
    return enabled;
}

bool glesCheckNow(const char* call) {
    bool clean = true;
    // GL may hold several flags; each read clears one.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        LUMO_LOGE("GL error 0x%04x after %s", static_cast<unsigned>(error), call);
        clean = false;
    }
    return clean;
}

}  // namespace engine
