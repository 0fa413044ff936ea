#pragma once
// Budgets of tests that wait on a real clock (a child process reaching a
// screen, a window getting the focus) are written for this machine running
// its own code. Under user-mode emulation (scripts/cross-test sets
// LUMO_EMULATED) every instruction costs many times more, so the budgets
// stretch by this factor.
#include <cstdlib>

// LUMO_EMULATED may give the factor itself ("20"); any other value means 8.
inline double realTimeScale() {
    const char* emulated = std::getenv("LUMO_EMULATED");
    if (!emulated) return 1.0;
    const double factor = std::atof(emulated);
    return factor > 1.0 ? factor : 8.0;
}
