// RendererSession's clock with a real GL context (an EGL pbuffer) and no JVM:
// the launcher starts, renders, and input that arrives between frames is
// stepped from the moment it arrived.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "Classes/Data/RemoteKeyInput.h"
#include "engine/core/Director.h"
#include "engine/headless/EglPbuffer.h"
#include "host/jni/RendererSession.h"

class RendererSessionClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        gl_ = engine::EglPbuffer::create(320, 180, &error);
        ASSERT_TRUE(gl_) << error;
        RendererSession::instance().init(320, 180, std::string(LUMO_SOURCE_DIR) + "/Resources");
    }
    void TearDown() override {
        RendererSession::instance().shutdown();
        gl_.reset();
    }
    static double totalTime() { return engine::Director::getInstance()->getTotalTime(); }

    std::unique_ptr<engine::EglPbuffer> gl_;
};

TEST_F(RendererSessionClockTest, InputIsSteppedFromWhenItArrived) {
    RendererSession& session = RendererSession::instance();
    EXPECT_EQ(session.render(), 0) << "the logo fades in";
    EXPECT_EQ(session.framesDrawn(), 1u);

    // A while with no frame, then a key: the clock catches up first (by the
    // stall limit at most), so the frame after the key steps only the time
    // since the key, not the wait before it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double before = totalTime();
    session.catchUp();
    EXPECT_NEAR(totalTime() - before, RendererSession::kMaxFrameDt, 1e-3);
    lumoKeyDown(20);
    const double atKey = totalTime();
    session.render();
    EXPECT_LT(totalTime() - atKey, 0.05);
    EXPECT_EQ(session.framesDrawn(), 2u);
}
