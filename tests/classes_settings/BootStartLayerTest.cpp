/*
 * Checks the page with the start-at-boot switch, and the wallpaper it shares in kind with the
 * about page. The host owns the state: the page asks getBootStart when it opens, sends
 * setBootStart on OK, then asks again and follows that answer. Tests therefore queue host answers
 * before open(), call enterArrowOper() as the OK key, and use advance() to let the slide run
 * before reading the slider.
 */
#include "Classes/settings/BootStartLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/settings/AboutLayer.h"
#include "engine/core/FileUtils.h"
#include "tests/classes_home/HomeTestEnv.h"

using namespace engine;

namespace {

constexpr float kW = 1920;
constexpr float kH = 1080;

// Requests are compared as whole strings, so the order of the fields and the missing spaces
// matter. For false the text ends in "bootStart":false}}.
std::string bootStartRequest(bool on) {
    return std::string(R"({"module":"common","method":"setBootStart","data":{"bootStart":)") + (on ? "true" : "false") +
           "}}";
}

class BootStartLayerTest : public HomeTestEnv {
protected:
    BootStartLayer* open() {
        page_ = BootStartLayer::create();
        root()->addChild(page_, 1);
        return page_;
    }
    BootStartLayer* page_ = nullptr;
};

TEST_F(BootStartLayerTest, SwitchOpensInTheHostsStateWithoutSliding) {
    struct Case {
        const char* answer;
        bool on;
    };
    // No answer at all counts as off.
    for (const Case& c : {Case{"true", true}, Case{"false", false}, Case{"", false}, Case{"yes", false}}) {
        SCOPED_TRACE(std::string("answer '") + c.answer + "'");
        host_.reply("common", "getBootStart", c.answer);
        open();
        ToggleSwitch* toggle = page_->getSwitch();
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->isOn(), c.on);
        EXPECT_FLOAT_EQ(toggle->getSliderPosition(), c.on ? 1.f : 0.f);
        // Opening must place the slider at its end directly, and must not send the state back to
        // the host that just gave it.
        EXPECT_EQ(toggle->getActionByTag(ToggleSwitch::kSlideActionTag), nullptr);
        EXPECT_TRUE(host_.requestsFor("common", "setBootStart").empty());
        root()->removeChild(page_);
    }
}

TEST_F(BootStartLayerTest, OkSlidesTheSwitchOverAndTellsTheHostEachTime) {
    // A host that does what it is told.
    host_.replyOnce("common", "getBootStart", "true");
    host_.replyOnce("common", "getBootStart", "false");
    host_.replyOnce("common", "getBootStart", "true");
    open();
    ToggleSwitch* toggle = page_->getSwitch();

    page_->enterArrowOper();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_NE(toggle->getActionByTag(ToggleSwitch::kSlideActionTag), nullptr);
    // The extra 0.05 seconds carries the clock past the end of the slide, so the slider is read at
    // rest.
    advance(ToggleSwitch::kSlideSeconds + 0.05);
    EXPECT_FLOAT_EQ(toggle->getSliderPosition(), 0);

    page_->enterArrowOper();
    EXPECT_TRUE(toggle->isOn());
    const auto sent = host_.requestsFor("common", "setBootStart");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], bootStartRequest(false));
    EXPECT_EQ(sent[1], bootStartRequest(true));
    // The state is the host's: nothing is kept on this side.
    EXPECT_FALSE(settings()->hasKey("bootStart"));
}

TEST_F(BootStartLayerTest, ASwitchTheHostCouldNotTurnOnSlidesBackOff) {
    // The host stays off (it cannot write its start entry).
    host_.reply("common", "getBootStart", "false");
    open();
    ToggleSwitch* toggle = page_->getSwitch();
    page_->enterArrowOper();
    // The state is already off again right after OK, because the page believes the host's answer
    // and not its own request.
    EXPECT_FALSE(toggle->isOn());
    // Leaves time for a slide over and a slide back. The way back must not send a second request,
    // as the count below shows.
    advance(ToggleSwitch::kSlideSeconds * 2 + 0.05);
    EXPECT_FLOAT_EQ(toggle->getSliderPosition(), 0);
    EXPECT_EQ(host_.requestsFor("common", "setBootStart").size(), 1u);
}

TEST_F(BootStartLayerTest, RowSpans1200AcrossTheCentreInsideTheFocusFrame) {
    open();
    // 1080 - 190 - 45 puts the row's centre at y 845. Title, frame and switch share this height.
    const float rowY = kH - 190 - 45;
    Label* title = page_->getTitle();
    EXPECT_EQ(title->getString(), text("start_up"));
    EXPECT_EQ(title->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(title->getPosition(), Vec2((kW - 1200) / 2, rowY));

    NineSliceSprite* frame = page_->getFocusFrame();
    ASSERT_NE(frame, nullptr);
    // The row covers x 360 to 1560; a frame 1260 wide on the same centre reaches 30 further on
    // both sides.
    EXPECT_EQ(frame->getContentSize(), Size(1260, 96));
    EXPECT_EQ(frame->getPosition(), Vec2(kW / 2, rowY));

    // The switch's centre is 46 inside the row's right end, at x 1514.
    EXPECT_EQ(page_->getSwitch()->getPosition(), Vec2((kW - 1200) / 2 + 1200 - 46, rowY));
    // The switch and the frame draw above the wallpaper.
    EXPECT_EQ(page_->getChildren().front(), page_->getBackground());
}

TEST_F(BootStartLayerTest, MissingImagesLeaveThoseElementsOutAndOkDoesNothing) {
    // Only the test's own folder is searched from here on, and no image was put there. It must be
    // set before open(), which loads the images.
    FileUtils::getInstance()->setSearchPaths({files_.path()});
    host_.reply("common", "getBootStart", "true");
    open();
    EXPECT_EQ(page_->getSwitch(), nullptr);
    EXPECT_EQ(page_->getFocusFrame(), nullptr);
    ASSERT_NE(page_->getTitle(), nullptr);
    // OK has to cope with a switch that was not created, and must not ask the host for a change
    // the page can't show.
    page_->enterArrowOper();
    EXPECT_TRUE(host_.requestsFor("common", "setBootStart").empty());
}

// Both pages draw the stored blurred wallpaper first, stretched to the window.
TEST_F(BootStartLayerTest, BothPagesDrawTheBlurredWallpaperUnderneath) {
    // The shape differs from the window's on purpose: 40 by 10 needs scales of 48 and 108, so one
    // common scale for both axes would fail the checks below.
    writeImage("blur_x.png", 40, 10);
    for (const char* stored : {"", "blur_x.png"}) {
        SCOPED_TRACE(std::string("stored '") + stored + "'");
        // The pass without a stored name expects blur_bg.jpg and has to run first, since the key
        // stays set once it is written.
        if (*stored) settings()->setStringForKey("main_bg_image_tag", stored);
        const std::string expected = *stored ? stored : "blur_bg.jpg";
        // Neither page is added to a parent, so the wallpaper must be there as soon as create()
        // returns.
        Layer* pages[] = {BootStartLayer::create(), AboutLayer::create()};
        for (Layer* page : pages) {
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->getContentSize(), Size(kW, kH));
            auto* bg = dynamic_cast<Sprite*>(page->getChildren().front());
            ASSERT_NE(bg, nullptr);
            EXPECT_EQ(bg->getFileName(), expected);
            EXPECT_FLOAT_EQ(bg->getContentSize().width * bg->getScaleX(), kW);
            EXPECT_FLOAT_EQ(bg->getContentSize().height * bg->getScaleY(), kH);
            EXPECT_EQ(bg->getPosition(), Vec2(kW / 2, kH / 2));
        }
    }
}

}  // namespace
