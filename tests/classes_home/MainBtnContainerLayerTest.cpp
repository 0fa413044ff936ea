#include "Classes/home/MainBtnContainerLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Classes/home/MainBtnLayer.h"
#include "tests/classes_home/HomeTestEnv.h"

using namespace engine;

namespace {

using Strip = MainBtnContainerLayer;

class RecordingDelegate : public MainBtnDelegate {
public:
    void mainBtnAnimationEnd() override { ++animationEnds; }
    void mainBtnCallback(int index) override { callbacks.push_back(index); }
    int animationEnds = 0;
    std::vector<int> callbacks;
};

class MainBtnContainerLayerTest : public HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        strip_ = Strip::create();
        strip_->setDelegate(&delegate_);
        root()->addChild(strip_);
    }
    void open() {
        strip_->openUpOper();
        advance(0.4);
    }
    // What the controller does when an arrow key comes back up.
    void release() {
        if (strip_->accelerateFlag) strip_->resetBtnAnimationDur();
        strip_->stopAcclerateSchedule();
    }
    MainBtnLayer* tile(int i) const { return strip_->getBtn(i); }

    // The resting wheel: focus on `focus`, its neighbours on the slots,
    // everything else parked at scale 1.
    void expectSettledOn(int focus) {
        const int n = strip_->getBtnCount();
        ASSERT_EQ(strip_->getCurOperIndex(), focus);
        for (int i = 0; i < n; ++i) {
            Vec2 where = Strip::kParkPoint;
            float scale = 1;
            if (i == focus) {
                where = Strip::kFocusSlot;
                scale = MainBtnLayer::kFocusScale;
            } else if (i == (focus + 1) % n) {
                where = Strip::kUpperSlot;
            } else if (i == (focus + n - 1) % n) {
                where = Strip::kLowerSlot;
            }
            EXPECT_NEAR(tile(i)->getPositionX(), where.x, 0.01) << "tile " << i << " focus " << focus;
            EXPECT_NEAR(tile(i)->getPositionY(), where.y, 0.01) << "tile " << i << " focus " << focus;
            EXPECT_FLOAT_EQ(tile(i)->getScale(), scale) << "tile " << i << " focus " << focus;
        }
        EXPECT_FALSE(strip_->animationFlag);
    }

    Strip* strip_ = nullptr;
    RecordingDelegate delegate_;
};

TEST_F(MainBtnContainerLayerTest, OpensFromTheHubOntoLiveTvWithItsNameOut) {
    EXPECT_TRUE(strip_->packUpFlag);
    EXPECT_EQ(strip_->getBtnCount(), 0);
    EXPECT_FLOAT_EQ(strip_->getHubLogo()->getScale(), Strip::kLogoScale);

    strip_->openUpOper();
    advance(0.30);
    EXPECT_EQ(strip_->getCurOperIndex(), Strip::BTN_TV);
    EXPECT_EQ(delegate_.animationEnds, 1);
    EXPECT_TRUE(strip_->animationFlag);  // until the logo has shrunk
    strip_->showUpAnimation();           // refused while opening
    EXPECT_EQ(strip_->getCurOperIndex(), Strip::BTN_TV);
    advance(0.05 + 0.15);
    EXPECT_FALSE(strip_->packUpFlag);
    EXPECT_FLOAT_EQ(strip_->getHubLogo()->getScale(), 0);
    expectSettledOn(Strip::BTN_TV);
    EXPECT_FLOAT_EQ(tile(Strip::BTN_TV)->getLabel()->getScale(), MainBtnLayer::kLabelScale);
    for (int i = 0; i < Strip::BTN_COUNT; ++i) {
        EXPECT_EQ(tile(i)->getColorDisc()->getColor(), Strip::getColorByIndex(i));
    }
}

TEST_F(MainBtnContainerLayerTest, StepsWrapAroundAndEndOnTheSlots) {
    open();
    struct Case {
        bool up;
        int focusAfter;
    };
    // From live TV: up to video, up to pack up (wrap), down back to video,
    // then down past settings and pack up to video again.
    const Case cases[] = {{true, 5},  {true, 0},  {false, 5}, {false, 4}, {false, 3},
                          {false, 2}, {false, 1}, {false, 0}, {false, 5}};
    for (const Case& c : cases) {
        const int endsBefore = delegate_.animationEnds;
        c.up ? strip_->showUpAnimation() : strip_->showDownAnimation();
        release();
        EXPECT_EQ(strip_->getCurOperIndex(), c.focusAfter);
        advance(0.15);
        EXPECT_EQ(delegate_.animationEnds, endsBefore + 1);
        expectSettledOn(c.focusAfter);
        advance(0.15);  // the label slides out
        EXPECT_FLOAT_EQ(tile(c.focusAfter)->getLabel()->getScale(), MainBtnLayer::kLabelScale);
    }
}

TEST_F(MainBtnContainerLayerTest, MovingTilesFollowTheQuarterCircle) {
    open();
    // The slots lie about 319 units from the corner; every frame of a step
    // keeps the moving tiles on that ring rather than cutting across it.
    for (bool up : {true, false}) {
        up ? strip_->showUpAnimation() : strip_->showDownAnimation();
        for (int f = 0; f < 9; ++f) {
            frame();
            for (int i = 0; i < Strip::BTN_COUNT; ++i) {
                const float r = tile(i)->getPosition().length();
                EXPECT_GT(r, 305) << "tile " << i << " frame " << f;
                EXPECT_LT(r, 330) << "tile " << i << " frame " << f;
            }
        }
        advance(0.2);
    }
}

TEST_F(MainBtnContainerLayerTest, StepsDuringAStepAreDropped) {
    open();
    strip_->showDownAnimation();
    advance(0.05);
    strip_->showDownAnimation();
    strip_->showUpAnimation();
    advance(0.2);
    expectSettledOn(3);
}

TEST_F(MainBtnContainerLayerTest, QuickPressesNeverAccelerate) {
    open();
    for (int press = 0; press < 3; ++press) {
        strip_->showDownAnimation();
        EXPECT_FLOAT_EQ(strip_->getBtnAnimationDur(), Strip::kDefaultDur);
        advance(0.2);
        release();
        advance(1.0);
    }
    EXPECT_FALSE(strip_->accelerateFlag);
    EXPECT_FALSE(strip_->resetDurFlag);
    EXPECT_FLOAT_EQ(strip_->getBtnAnimationDur(), Strip::kDefaultDur);
    expectSettledOn(1);
}

// Holds a direction for 3 s with the key repeating every frame, then lets
// go; answers the duration of every step, in order.
std::vector<float> holdAndRelease(Strip* strip, bool up, const std::function<void()>& release,
                                  float* labelScaleAtRelease) {
    std::vector<float> durations;
    int focus = strip->getCurOperIndex();
    auto noteStep = [&] {
        if (strip->getCurOperIndex() != focus) {
            focus = strip->getCurOperIndex();
            durations.push_back(strip->getBtnAnimationDur());
        }
    };
    for (int f = 0; f < 180; ++f) {
        up ? strip->showUpAnimation() : strip->showDownAnimation();
        noteStep();
        Director::getInstance()->tick(1 / 60.f);
    }
    *labelScaleAtRelease = 0;
    for (int i = 0; i < strip->getBtnCount(); ++i) {
        *labelScaleAtRelease = std::max(*labelScaleAtRelease, strip->getBtn(i)->getLabel()->getScale());
    }
    release();
    for (int f = 0; f < 90; ++f) {
        Director::getInstance()->tick(1 / 60.f);
        noteStep();
    }
    return durations;
}

TEST_F(MainBtnContainerLayerTest, HeldKeySpeedsUpThenCoastsTwoStepsOnRelease) {
    struct Case {
        bool up;
        float midpoint;  // first coasting step after 0.08 s steps
    };
    // After a step down the midpoint is cut to whole hundredths.
    const Case cases[] = {{true, 0.115f}, {false, 0.11f}};
    for (const Case& c : cases) {
        open();
        float labelScale = -1;
        const std::vector<float> d = holdAndRelease(
            strip_, c.up, [this] { release(); }, &labelScale);
        ASSERT_GE(d.size(), 12u);
        // 0.15 s steps for the first 1.5 s (a step and a frame each).
        size_t i = 0;
        while (i < d.size() && d[i] == Strip::kDefaultDur) ++i;
        EXPECT_GE(i, 8u);
        EXPECT_LE(i, 10u);
        // Then 0.01 s shorter each step down to 0.08 s.
        for (float expected = 0.14f; expected > 0.075f; expected -= 0.01f, ++i) {
            ASSERT_LT(i, d.size());
            EXPECT_NEAR(d[i], expected, 1e-4) << "step " << i;
        }
        while (i < d.size() && std::fabs(d[i] - Strip::kMinDur) < 1e-4) ++i;
        // Released: a midpoint step and a 0.15 s step, then rest.
        ASSERT_EQ(d.size() - i, 2u);
        EXPECT_NEAR(d[i], c.midpoint, 1e-4);
        EXPECT_NEAR(d[i + 1], Strip::kDefaultDur, 1e-4);
        EXPECT_EQ(labelScale, 0) << "labels stay in while accelerated";

        EXPECT_FALSE(strip_->resetDurFlag);
        EXPECT_FALSE(strip_->accelerateFlag);
        EXPECT_FALSE(strip_->accelerateScheduleFlag);
        EXPECT_FLOAT_EQ(strip_->getBtnAnimationDur(), Strip::kDefaultDur);
        expectSettledOn(strip_->getCurOperIndex());
        EXPECT_FLOAT_EQ(tile(strip_->getCurOperIndex())->getLabel()->getScale(), MainBtnLayer::kLabelScale);
        strip_->packUpOper();
        advance(0.5);
    }
}

TEST_F(MainBtnContainerLayerTest, CoastingRefusesPackUp) {
    open();
    float unused = 0;
    // Release while accelerated, and try to pack up during the coast.
    for (int f = 0; f < 150; ++f) {
        strip_->showUpAnimation();
        frame();
    }
    release();
    ASSERT_TRUE(strip_->resetDurFlag);
    strip_->packUpOper();
    EXPECT_FALSE(strip_->packUpFlag);
    advance(1.0);  // let the coast finish
    (void)unused;
    EXPECT_FALSE(strip_->resetDurFlag);
    strip_->packUpOper();
    advance(0.5);
    EXPECT_TRUE(strip_->packUpFlag);
}

TEST_F(MainBtnContainerLayerTest, PacksIntoTheHubAndReopensOnLiveTv) {
    open();
    strip_->showUpAnimation();
    advance(0.2);
    strip_->showUpAnimation();
    advance(0.2);
    ASSERT_EQ(strip_->getCurOperIndex(), 0);

    strip_->packUpOper();
    advance(0.3);
    EXPECT_TRUE(strip_->packUpFlag);
    EXPECT_FLOAT_EQ(strip_->getHubLogo()->getScale(), Strip::kLogoScale);
    advance(0.1);  // the last tile leaves 0.1 s behind the first
    for (int i = 0; i < Strip::BTN_COUNT; ++i) {
        EXPECT_EQ(tile(i)->getPosition(), Strip::kParkPoint) << "tile " << i;
        EXPECT_FLOAT_EQ(tile(i)->getScale(), 1);
        EXPECT_FLOAT_EQ(tile(i)->getLabel()->getScale(), 0);
    }
    strip_->showDownAnimation();  // packed: steps are refused
    EXPECT_EQ(strip_->getCurOperIndex(), 0);

    open();
    expectSettledOn(Strip::BTN_TV);
    EXPECT_EQ(strip_->getChildrenCount(), 1u + Strip::BTN_COUNT);  // tiles made once
}

TEST_F(MainBtnContainerLayerTest, TouchOnAVisibleTileReachesTheDelegate) {
    open();
    for (int index : {3, 4, 5}) {
        delegate_.callbacks.clear();
        Touch touch(tile(index)->getPosition());
        EventTouch began(EventTouch::Phase::Began, &touch);
        dispatcher()->dispatchEvent(&began);
        EventTouch ended(EventTouch::Phase::Ended, &touch);
        dispatcher()->dispatchEvent(&ended);
        EXPECT_EQ(delegate_.callbacks, std::vector<int>{index});
    }
}

}  // namespace
