/*
 * Checks one wheel tile on its own: its sliding label, progress text, spinner and touch handling.
 * The fixture builds a tile the way the strip does and hangs it in the root layer, then each test
 * moves the engine clock or sends touch events and reads the tile's nodes. A small delegate
 * collects the indexes that touches report, which come from the tile's tag.
 */
#include "Classes/home/MainBtnLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "tests/classes_home/HomeTestEnv.h"

using namespace engine;

namespace {

class RecordingTouchDelegate : public MainBtnTouchDelegate {
public:
    void mainBtnTouchCallback(int index) override { touched.push_back(index); }
    std::vector<int> touched;
};

class MainBtnLayerTest : public HomeTestEnv {
protected:
    // A tile tagged `index`, centred at `centre` in the root layer as the
    // strip places its tiles.
    MainBtnLayer* addTile(int index, Vec2 centre = {200, 200}, float scale = 1) {
        MainBtnLayer* tile = MainBtnLayer::create();
        tile->setTag(index);
        // With the anchor honoured and set to the middle, the position is the tile's centre. The
        // touch test counts on this: its box reaches 69 units to each side of 200, from 131 to
        // 269.
        tile->setIgnoreAnchorPointForPosition(false);
        tile->setAnchorPoint({0.5f, 0.5f});
        tile->setPosition(centre);
        tile->setScale(scale);
        tile->showLabel();
        root()->addChild(tile);
        return tile;
    }
};

TEST_F(MainBtnLayerTest, LabelSlidesOutToNaturalSizeAndBack) {
    struct Case {
        float startScale;
        float scaleAfterShow;
    };
    // A resting tile snaps to the focused size; a tile on its way keeps its scale.
    const Case cases[] = {{1.0f, MainBtnLayer::kFocusScale}, {1.5f, 1.5f}};
    for (const Case& c : cases) {
        MainBtnLayer* tile = addTile(4, {200, 200}, c.startScale);
        Label* label = tile->getLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getScale(), 0);

        tile->showLabelAnimation(0.15f);
        // Checked before the clock moves, because the snap to the focused size happens at once and
        // is not part of the slide. A start at 1.5 has to stay at 1.5.
        EXPECT_FLOAT_EQ(tile->getScale(), c.scaleAfterShow);
        Director::getInstance()->advance(0.15);
        EXPECT_FLOAT_EQ(label->getPositionX(), 92);
        EXPECT_FLOAT_EQ(label->getPositionY(), 36);
        EXPECT_FLOAT_EQ(label->getScale(), MainBtnLayer::kLabelScale);
        // The label is a child of the tile and grows with it, so its own scale must be the inverse
        // of the focus scale for the text to end up at natural size.
        EXPECT_NEAR(label->getScale() * MainBtnLayer::kFocusScale, 1.0f, 1e-5);

        tile->hideLabelAnimation(0.05f);
        Director::getInstance()->advance(0.05);
        EXPECT_FLOAT_EQ(label->getPositionX(), 0);
        EXPECT_FLOAT_EQ(label->getScale(), 0);
        // Leaves the root empty again, so the next case has a single tile in the scene.
        tile->removeFromParent();
    }
}

TEST_F(MainBtnLayerTest, LabelAndIconComeFromTheButtonTableOnce) {
    MainBtnLayer* tile = addTile(1);
    // Counted after addTile has already called showLabel once, so the second call has to reuse the
    // label and icon for the count to hold.
    const size_t children = tile->getChildrenCount();
    Label* label = tile->getLabel();
    tile->showLabel();
    EXPECT_EQ(tile->getChildrenCount(), children);
    EXPECT_EQ(tile->getLabel(), label);
    EXPECT_EQ(label->getString(), LanguageManager::getInstance()->getLocalStringByKey("setting"));

    tile->showLabel("Live");
    EXPECT_EQ(tile->getLabel(), label);
    EXPECT_EQ(label->getString(), "Live");

    // The label passes behind the disc; the icon is drawn over it.
    EXPECT_LT(label->getLocalZOrder(), tile->getColorDisc()->getLocalZOrder());
    EXPECT_GT(tile->getIcon()->getLocalZOrder(), tile->getColorDisc()->getLocalZOrder());
}

TEST_F(MainBtnLayerTest, EmptyProgressTextLeavesAnEmptyLabelNotAStaleOne) {
    MainBtnLayer* tile = addTile(4);
    tile->setProgressLabel("downloading");
    ASSERT_NE(tile->getProgressLabel(), nullptr);
    EXPECT_EQ(tile->getProgressLabel()->getString(), "downloading");
    tile->setProgressLabel("");
    ASSERT_NE(tile->getProgressLabel(), nullptr);
    EXPECT_EQ(tile->getProgressLabel()->getString(), "");
    tile->setProgressLabel("install");
    EXPECT_EQ(tile->getProgressLabel()->getString(), "install");
}

TEST_F(MainBtnLayerTest, SpinnerTurnsWhileRunningAndGoesAwayOnStop) {
    MainBtnLayer* tile = addTile(5);
    tile->stopProgressAnimation();  // nothing running: only the flag moves
    EXPECT_EQ(tile->getDownloadFlag(), MainBtnLayer::DOWNLOAD_STOPPED);
    EXPECT_EQ(tile->getSpinner(), nullptr);

    tile->showProgressAnimation();
    EXPECT_EQ(tile->getDownloadFlag(), MainBtnLayer::DOWNLOAD_RUNNING);
    ASSERT_NE(tile->getSpinner(), nullptr);
    Director::getInstance()->advance(1.25);
    // fmod drops whole turns, so a spinner at 450 degrees counts as 90. The half degree of
    // tolerance absorbs rounding in the frame steps.
    EXPECT_NEAR(std::fmod(tile->getSpinner()->getRotation(), 360.0f), 90, 0.5);

    const size_t withSpinner = tile->getChildrenCount();
    tile->showProgressAnimation();  // a second start keeps one spinner
    EXPECT_EQ(tile->getChildrenCount(), withSpinner);
    tile->stopProgressAnimation();
    EXPECT_EQ(tile->getSpinner(), nullptr);
    EXPECT_EQ(tile->getChildrenCount(), withSpinner - 1);
    EXPECT_EQ(tile->getDownloadFlag(), MainBtnLayer::DOWNLOAD_STOPPED);
}

TEST_F(MainBtnLayerTest, TouchThatBeganOnTheTileReportsItsIndexWhereverItEnds) {
    RecordingTouchDelegate delegate;
    // Focused size: the hit box is 72 x 1.9166 = 138 wide around (200, 200).
    MainBtnLayer* tile = addTile(3, {200, 200}, MainBtnLayer::kFocusScale);
    tile->setTouchDelegate(&delegate);
    struct Case {
        Vec2 began, ended;
        bool reported;
    };
    const Case cases[] = {
        {{200, 200}, {200, 200}, true},
        {{265, 140}, {900, 900}, true},   // inside the enlarged box, ends far away
        {{275, 200}, {200, 200}, false},  // beyond the enlarged box
        {{100, 100}, {200, 200}, false},
    };
    for (const Case& c : cases) {
        delegate.touched.clear();
        Touch touch(c.began);
        EventTouch began(EventTouch::Phase::Began, &touch);
        dispatcher()->dispatchEvent(&began);
        // Both events point at the same Touch, so moving it here changes what the ended event
        // carries.
        touch.moveTo(c.ended);
        EventTouch ended(EventTouch::Phase::Ended, &touch);
        dispatcher()->dispatchEvent(&ended);
        EXPECT_EQ(delegate.touched, c.reported ? std::vector<int>{3} : std::vector<int>{})
            << "touch began at " << c.began.x << "," << c.began.y;
        // The flag must be down after every ended event, reported or not, or the next case would
        // start with a touch still counted as inside.
        EXPECT_FALSE(tile->getTouchInside());
    }
}

}  // namespace
