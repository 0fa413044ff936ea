#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/core/ToggleSwitch.h"
#include "tests/engine_core/GeometryPrinters.h"

using namespace engine;

namespace {
class ToggleSwitchTest : public ::testing::Test {
protected:
    void TearDown() override {
        AutoreleasePool::current().drain();
        Director::destroyInstance();
    }
    static Sprite* image(int w, int h, Color4B colour = Color4B(255, 255, 255, 255)) {
        auto* t = new Texture2D();
        t->initWithColor(w, h, colour);
        Sprite* s = Sprite::createWithTexture(t);
        t->release();
        return s;
    }
    // An image known only by its size, as headless decoding gives.
    static Sprite* sizeOnly(int w, int h) {
        auto* t = new Texture2D();
        t->initWithImage(Image{w, h, {}});
        Sprite* s = Sprite::createWithTexture(t);
        t->release();
        return s;
    }
    // A 100 x 40 track with a 40 x 40 thumb, centred at (200, 100); its
    // images have no pixels, so the track is drawn cut to the rectangle.
    ToggleSwitch* make(Label* onLabel = nullptr) {
        thumb = sizeOnly(40, 40);
        onImage = sizeOnly(100, 40);
        ToggleSwitch* s = ToggleSwitch::create(sizeOnly(100, 40), onImage, sizeOnly(100, 40), thumb, onLabel, nullptr);
        s->setPosition(200, 100);
        return s;
    }
    float thumbCentreX(ToggleSwitch* s) { return s->convertToWorldSpace(thumb->getPosition()).x; }

    Sprite* thumb = nullptr;
    Sprite* onImage = nullptr;
};
}  // namespace

TEST_F(ToggleSwitchTest, StartsOnWithTheThumbAtTheRightEnd) {
    ToggleSwitch* s = make();
    EXPECT_TRUE(s->isOn());
    EXPECT_EQ(s->getContentSize(), Size(100, 40));
    EXPECT_FLOAT_EQ(thumbCentreX(s), 200 + 50 - 20);
    s->setOn(false);
    EXPECT_FALSE(s->isOn());
    EXPECT_FLOAT_EQ(thumbCentreX(s), 200 - 50 + 20);
}

TEST_F(ToggleSwitchTest, AnimatedChangeReportsTheNewStateAtOnceAndSlidesForItsDuration) {
    Director* director = Director::getInstance();
    ToggleSwitch* s = make();
    s->retain();
    s->setOn(false, true);
    EXPECT_FALSE(s->isOn());
    EXPECT_FLOAT_EQ(s->getSliderPosition(), 1);
    director->tick(1 / 60.f);
    EXPECT_GT(s->getSliderPosition(), 0);
    EXPECT_LT(s->getSliderPosition(), 1);
    EXPECT_TRUE(director->needsRedraw());
    director->advance(ToggleSwitch::kSlideSeconds - 1 / 60.0);
    EXPECT_EQ(s->getSliderPosition(), 0);
    EXPECT_FLOAT_EQ(thumbCentreX(s), 170);

    // Flipping back mid-slide turns around from where the thumb is.
    s->setOn(true, true);
    director->advance(0.1);
    s->setOn(false, true);
    director->advance(ToggleSwitch::kSlideSeconds);
    EXPECT_EQ(s->getSliderPosition(), 0);
    EXPECT_FALSE(s->isOn());
    s->release();
}

TEST_F(ToggleSwitchTest, TrackIsCutToTheMaskAndTheThumbDrawnOnTop) {
    ToggleSwitch* s = make();
    s->setOn(false);
    RecordingCanvas canvas;
    s->visit(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.pushedClips().size(), 1u);
    EXPECT_EQ(canvas.pushedClips()[0], Rect(150, 80, 100, 40));
    ASSERT_EQ(canvas.calls().size(), 3u);  // on image, off image, thumb
    EXPECT_EQ(canvas.calls()[0].clips.size(), 1u);
    EXPECT_EQ(canvas.calls()[1].clips.size(), 1u);
    EXPECT_TRUE(canvas.calls()[2].clips.empty());
    EXPECT_EQ(RecordingCanvas::bounds(canvas.calls()[2]), Rect(150, 80, 40, 40));
    // Off: the on image has slid out to the left, ending at the thumb's left
    // edge, where the off image starts: nothing of it shows beside the thumb.
    EXPECT_EQ(RecordingCanvas::bounds(canvas.calls()[0]), Rect(50, 80, 100, 40));
    EXPECT_EQ(RecordingCanvas::bounds(canvas.calls()[1]), Rect(150, 80, 100, 40));
}

// With pixels the track is one texture: the on image left of the seam, the
// off image right of it, its alpha cut by the mask's (here: a mask whose
// left column is transparent, like a rounded end). The seam runs under the
// thumb from its left edge (off) to its right edge (on), so a switch at
// rest shows one image only: a round thumb leaves no crescent of the other.
TEST_F(ToggleSwitchTest, TrackComposesTheImagesUnderTheMasksAlpha) {
    Sprite* mask = image(10, 4);
    {
        std::vector<uint8_t>& px = mask->getTexture()->editPixels();
        for (int y = 0; y < 4; ++y) px[(y * 10 + 0) * 4 + 3] = 0;
    }
    ToggleSwitch* s = ToggleSwitch::create(mask, image(10, 4, Color4B(255, 0, 0, 255)),
                                           image(10, 4, Color4B(0, 0, 255, 255)), image(4, 4));
    const Color4B on(255, 0, 0, 255), off(0, 0, 255, 255);
    struct Case {
        float slider;
        int firstOffColumn;  // columns 1 .. this - 1 show the on image
    };
    Texture2D* first = nullptr;
    for (const Case& c : {Case{0, 0}, Case{1, 10}, Case{0.5f, 5}, Case{0, 0}}) {
        SCOPED_TRACE(c.slider);
        s->setSliderPosition(c.slider);
        Texture2D* track = s->getTrackTexture();
        ASSERT_NE(track, nullptr);
        if (!first) first = track;
        EXPECT_EQ(track, first);  // composed again, in place
        auto pixel = [&](int x, int y) {
            const uint8_t* p = &track->getPixels()[(static_cast<size_t>(y) * 10 + x) * 4];
            return Color4B(p[0], p[1], p[2], p[3]);
        };
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(pixel(0, y).a, 0);  // outside the mask's shape
            for (int x = 1; x < 10; ++x) EXPECT_EQ(pixel(x, y), x < c.firstOffColumn ? on : off) << x;
        }
    }

    RecordingCanvas canvas;
    s->visit(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.calls().size(), 2u);  // the composed track, then the thumb
    EXPECT_EQ(canvas.calls()[0].texture, first);
}

TEST_F(ToggleSwitchTest, LabelsSlideWithTheirSide) {
    Label* on = Label::createWithSystemFont("", "Arial-BoldMT", 16);
    ToggleSwitch* s = make(on);
    EXPECT_FLOAT_EQ(on->getPositionX(), 30);  // middle of the 60 left of the thumb
    s->setOn(false);
    EXPECT_FLOAT_EQ(on->getPositionX(), -30);
}

TEST_F(ToggleSwitchTest, MaskAndThumbAreNeededTheRestIsOptional) {
    EXPECT_EQ(ToggleSwitch::create(nullptr, image(1, 1), image(1, 1), image(1, 1)), nullptr);
    EXPECT_EQ(ToggleSwitch::create(image(1, 1), image(1, 1), image(1, 1), nullptr), nullptr);
    ToggleSwitch* bare = ToggleSwitch::create(image(60, 20), nullptr, nullptr, image(20, 20));
    ASSERT_NE(bare, nullptr);
    bare->setOn(false, false);
    EXPECT_EQ(bare->getThumbSprite()->getPositionX(), 10);
    EXPECT_STREQ(bare->getTypeName(), "ToggleSwitch");
}
