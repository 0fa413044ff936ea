#pragma once
// Budgets of tests that wait on a real clock (a child process reaching a
// screen, a window getting the focus) are written for this machine running
// its own code. Under user-mode emulation (scripts/cross-test sets
// LUMO_EMULATED) every instruction costs many times more, so the budgets
// stretch by this factor.
#include <cstdlib>

inline double realTimeScale() {
    return std::getenv("LUMO_EMULATED") ? 8.0 : 1.0;
}
