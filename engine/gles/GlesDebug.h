#pragma once
// GlesDebug: with LUMO_GL_DEBUG=1 in the environment, the GLES canvas asks
// glGetError after each of its GL calls and logs the call that failed, with
// the error's code. Off (one cached test per call) otherwise.
//
//   glTexSubImage2D(...);
//   glesCheck("glTexSubImage2D");

namespace engine {

bool glesDebugEnabled();
// Logs and answers false when GL reports an error since the last check.
bool glesCheckNow(const char* call);

inline void glesCheck(const char* call) {
    if (glesDebugEnabled()) glesCheckNow(call);
}

}  // namespace engine
