/*
 * Drives the loading overlay and the toasts through the platform object and inspects what ends up
 * under a home layer. The platform finds that layer by its name, "homeLayer", in the running
 * scene, so the fixture has to set up the scene before a test shows anything. The platform also
 * keeps a record of the loading overlay, and the remote controller gate is closed while that
 * overlay is up. Time moves only when a test ticks or advances the director.
 */
#include <gtest/gtest.h>

#include "Classes/common/LoadingLayer.h"
#include "Classes/common/ToastLayer.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "tests/classes_data/BridgeTest.h"

namespace {

class OverlaysTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        engine::Scene* scene = engine::Scene::create();
        home_ = engine::Layer::create();
        scene->addChild(home_, 0, "homeLayer");
        engine::Director::getInstance()->runWithScene(scene);
    }

    // Looks at direct children only; the dynamic_cast also counts classes derived from T.
    template <typename T>
    int countOf() const {
        int n = 0;
        for (engine::Node* child : home_->getChildren()) {
            n += dynamic_cast<T*>(child) ? 1 : 0;
        }
        return n;
    }
    // A borrowed pointer, set anew by SetUp and not released by the fixture.
    engine::Layer* home_ = nullptr;
};

}  // namespace

// The second show must find the first overlay and add nothing. Removal then has to clear three
// things together: the child, the platform's record and the closed gate.
TEST_F(OverlaysTest, OneLoadingOverlayHoweverOftenAskedAndTheGateFollowsIt) {
    platform()->showLoadingLayer();
    platform()->showLoadingLayer();
    EXPECT_EQ(countOf<LoadingLayer>(), 1);
    LoadingLayer* overlay = platform()->getLoadingLayer();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), 3);
    EXPECT_EQ(overlay->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(overlay->getOpacity(), 85);
    EXPECT_EQ(overlay->getChildrenCount(), 5u);
    EXPECT_FALSE(platform()->getRemoteController());

    platform()->removeLoadingLayer();
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(countOf<LoadingLayer>(), 0);
    EXPECT_EQ(platform()->getLoadingLayer(), nullptr);
    EXPECT_TRUE(platform()->getRemoteController());
}

TEST_F(OverlaysTest, RemovingWithoutAnOverlayChangesNothing) {
    // The gate is closed by hand first, so a removal that reopened it without having an overlay to
    // remove would be noticed.
    platform()->setRemoteController(false);
    platform()->removeLoadingLayer();
    EXPECT_FALSE(platform()->getRemoteController());
}

TEST_F(OverlaysTest, WithoutAHomeLayerNothingIsShownAndTheRecordIsKept) {
    platform()->showLoadingLayer();
    // Renaming hides the layer from the lookup by name while the overlay stays attached to it. The
    // toast is therefore dropped, and the removal can't complete until the name is restored.
    home_->setName("renamed");
    platform()->showToastLayer("lost");
    platform()->removeLoadingLayer();
    EXPECT_NE(platform()->getLoadingLayer(), nullptr);  // a later call can still remove it
    EXPECT_EQ(countOf<ToastLayer>(), 0);
    home_->setName("homeLayer");
    platform()->removeLoadingLayer();
    EXPECT_EQ(platform()->getLoadingLayer(), nullptr);
}

TEST_F(OverlaysTest, TearingDownTheHomeLayerForgetsTheOverlay) {
    platform()->showLoadingLayer();
    // The overlay disappears here without removeLoadingLayer being called, yet its record must
    // turn null and the gate must open, or input would stay blocked with nothing on screen.
    home_->removeAllChildren();
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(platform()->getLoadingLayer(), nullptr);
    EXPECT_TRUE(platform()->getRemoteController());
    platform()->showLoadingLayer();  // shows again instead of trusting a freed record
    EXPECT_EQ(countOf<LoadingLayer>(), 1);
}

TEST_F(OverlaysTest, BarsStretchOneAfterAnotherAndWrapAround) {
    platform()->showLoadingLayer();
    LoadingLayer* overlay = platform()->getLoadingLayer();
    engine::Size win = engine::Director::getInstance()->getWinSize();
    for (int i = 0; i < 5; ++i) {
        // The five bars share a strip 152 wide, centred in the window. At a width of 1920 the
        // strip starts at 884 and the bars stand at 896, 928, 960, 992 and 1024, the middle one on
        // the centre.
        EXPECT_FLOAT_EQ(overlay->getChildByTag(i)->getPositionX(), (win.width - 152) / 2 + 12 + 32 * i);
    }
    // Record which bar reaches full stretch, frame by frame: the wave runs
    // left to right and wraps from the last bar to the first.
    std::vector<int> peaks;
    // Holds each bar's state from the previous frame, so a bar that stays above 1.9 for several
    // frames is recorded once, when it crosses the threshold.
    bool stretched[5] = {};
    engine::Director* director = engine::Director::getInstance();
    for (int frame = 0; frame < 60 * 2; ++frame) {
        director->tick(1.0f / 60);
        for (int i = 0; i < 5; ++i) {
            bool now = overlay->getChildByTag(i)->getScaleY() > 1.9f;
            if (now && !stretched[i]) {
                peaks.push_back(i);
            }
            stretched[i] = now;
        }
    }
    EXPECT_EQ(peaks, (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2}));
}

TEST_F(OverlaysTest, ToastsGoTwoSecondsAfterTheirOwnCreation) {
    engine::Director* director = engine::Director::getInstance();
    platform()->showToastLayer("已保存");
    ASSERT_EQ(countOf<ToastLayer>(), 1);
    ToastLayer* first = nullptr;
    for (engine::Node* child : home_->getChildren()) {
        // Keeps the first match. The count asserted above guarantees there is one, so the pointer
        // can be used below.
        first = first ? first : dynamic_cast<ToastLayer*>(child);
    }
    EXPECT_EQ(first->getLocalZOrder(), 4);
    EXPECT_FLOAT_EQ(first->getPositionY(), 210);
    // The x position is the box's left edge: adding half the width must land on the window's
    // centre.
    EXPECT_FLOAT_EQ(first->getPositionX() + first->getContentSize().width / 2, director->getWinSize().width / 2);

    director->advance(1.0);
    platform()->showToastLayer("");  // an empty text is still a 108 x 72 box at least
    EXPECT_EQ(countOf<ToastLayer>(), 2);
    // The first toast is now 2 s and one frame old and gone, while the second is just over 1 s old
    // and stays. The extra frame carries the clock past the two-second mark.
    director->advance(1.0 + 1.0 / 60);
    EXPECT_EQ(countOf<ToastLayer>(), 1);
    director->advance(1.0);
    EXPECT_EQ(countOf<ToastLayer>(), 0);
}

TEST_F(OverlaysTest, ToastBoxIsTheLabelPlusItsMargins) {
    ToastLayer* toast = ToastLayer::create();
    toast->showToast("");
    EXPECT_GE(toast->getContentSize().width, 108);
    EXPECT_GE(toast->getContentSize().height, 72);
    ToastLayer* wide = ToastLayer::create();
    // The expected width is 4 * 17 + 108 = 176, where 108 is the two side margins together.
    wide->showToast("abcd");  // four characters of 17 units at size 34
    EXPECT_FLOAT_EQ(wide->getContentSize().width, 4 * 17 + 108);
}
