// The renderer entries' two decisions: what nativeRender answers, and how far
// it steps the engine's clock.
#include <gtest/gtest.h>

#include <cmath>

#include "host/jni/RendererSession.h"

// The wait comes in as seconds and goes out as milliseconds: 0.1 s gives 100, and 0.0001 s gives
// 1, because an answer of 0 would ask for a frame at once. A wanted frame wins over a waiting
// timer, and both a negative wait and NaN give -1.
TEST(RendererSessionTest, AnswersTheWaitUntilTheNextFrame) {
    struct Case {
        const char* what;
        bool frameWanted;
        double untilWork;
        int answer;
    } cases[] = {
        {"something moves", true, -1, 0},
        {"something moves, a timer waits", true, 1.5, 0},
        {"a timer is due now", false, 0, 0},
        {"a timer in 0.1 s", false, 0.1, 100},
        {"a timer in a fraction of a millisecond", false, 0.0001, 1},
        {"a timer in a day: asked again within a minute", false, 86400, RendererSession::kLongestWaitMs},
        {"nothing waits: not until input", false, -1, -1},
        {"a broken clock", false, std::nan(""), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RendererSession::answerFor(c.frameWanted, c.untilWork), c.answer) << c.what;
    }
}

// The step is the elapsed time, capped at the planned wait plus kMaxFrameDt: after a planned 1500
// ms, 1.6 s passes whole but 30 s is cut. A planned wait of -1 adds nothing to the cap.
TEST(RendererSessionTest, StepsTheClockByTheTimeThatPassedWithinLimits) {
    struct Case {
        const char* what;
        double elapsed;
        int plannedWaitMs;
        double step;
    } cases[] = {
        {"a frame at vsync", 0.016, 0, 0.016},
        {"a planned wait for a timer", 1.6, 1500, 1.6},
        {"a stall beyond the planned wait", 30, 1500, 1.5 + RendererSession::kMaxFrameDt},
        {"back after a wait for input", 300, -1, RendererSession::kMaxFrameDt},
        {"a clock that went back", -2, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RendererSession::stepFor(c.elapsed, c.plannedWaitMs), c.step) << c.what;
    }
}
