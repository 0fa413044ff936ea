/*
 * Exercises one grid tile by itself: how its icon is scaled, replaced by a fallback and set once,
 * and how its name label is cut and slides out and back. Image files are written through the
 * fixture first, then a tile is created and called directly, with no grid around it. The animation
 * test adds its tile to the scene, because it steps time and the tile has to live across those
 * frames.
 */
#include "tests/classes_apps/GridFixture.h"

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

namespace {
class AppItemLayerTest : public GridFixture {};

struct IconCase {
    const char* name;
    int width, height;
    float scale;
};
}  // namespace

TEST_F(AppItemLayerTest, IconIsScaledByItsLargerSide) {
    // The larger side is brought to 150 units: 150 / 300 = 0.5, 150 / 192 = 0.78125 and 150 / 75 =
    // 2, so a small icon is enlarged too.
    const IconCase cases[] = {
        {"wide.png", 300, 150, 0.5f},
        {"tall.png", 96, 192, 0.78125f},
        {"small.png", 75, 75, 2.0f},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeScratch(c.name, fixtures::png(c.width, c.height));
        AppItemLayer* tile = AppItemLayer::create();
        tile->updateIcon(c.name);
        ASSERT_NE(tile->getIcon(), nullptr);
        EXPECT_FLOAT_EQ(tile->getIcon()->getScale(), c.scale);
        EXPECT_EQ(tile->getIcon()->getPosition(), engine::Vec2(75, 75));
        EXPECT_EQ(tile->getIconPath(), c.name);
    }
}

TEST_F(AppItemLayerTest, MissingOrBrokenIconFallsBackToTheLauncherIcon) {
    writeScratch("broken.png", "not an image at all");
    // Four ways to have no usable image: no such file, an empty path, a file that does not decode,
    // and an absolute path that leads nowhere.
    for (const char* path : {"missing.png", "", "broken.png", "/no/such/dir/icon.png"}) {
        SCOPED_TRACE(path);
        AppItemLayer* tile = AppItemLayer::create();
        tile->updateIcon(path);
        // The tile reports the path it really shows, not the one it was asked for.
        EXPECT_EQ(tile->getIconPath(), "ic_launcher.png");
        ASSERT_NE(tile->getIcon(), nullptr);
        EXPECT_NE(tile->getIcon()->getFileName().find("ic_launcher.png"), std::string::npos);
    }
}

TEST_F(AppItemLayerTest, OnlyTheFirstIconCounts) {
    writeScratch("wide.png", fixtures::png(300, 150));
    AppItemLayer* tile = AppItemLayer::create();
    tile->updateIcon("icon.png");
    tile->updateIcon("wide.png");
    EXPECT_EQ(tile->getIconPath(), "icon.png");
    // One child proves that the second call did not stack another sprite on the first.
    EXPECT_EQ(tile->getChildrenCount(), 1u);
}

TEST_F(AppItemLayerTest, NameIsCutWithAnEllipsisAndStartsHidden) {
    AppItemLayer* tile = AppItemLayer::create();
    tile->updateLabel("Short");
    engine::Label* label = tile->getNameLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Short");
    // Hidden means scaled to 0 at the icon's centre, the place the slide starts from.
    EXPECT_EQ(label->getScale(), 0);
    EXPECT_EQ(label->getPosition(), engine::Vec2(75, 75));

    // The fixed-metrics text renderer makes a character 15 wide at size 30:
    // 16 of them fill the 240 units.
    tile->updateLabel("An application with a long name");
    // The 31 characters would need 31 * 15 = 465 units. Where exactly the cut falls is left open;
    // the checks ask for a changed text with an ellipsis in it.
    const std::string cut = label->getString();
    EXPECT_NE(cut, "An application with a long name");
    EXPECT_NE(cut.find("\xE2\x80\xA6"), std::string::npos);  // …
    EXPECT_EQ(tile->getNameLabel(), label);                  // the same label, re-texted
}

TEST_F(AppItemLayerTest, NameSlidesOutAndBackAndEitherInterruptsTheOther) {
    AppItemLayer* tile = AppItemLayer::create();
    scene_->addChild(tile);  // kept across frames
    tile->updateLabel("Name");
    engine::Label* label = tile->getNameLabel();

    tile->labelShowAnimation();
    step(0.1);
    EXPECT_NEAR(label->getPositionY(), -31, 0.01);
    // 0.714286 is 1 / 1.4, the inverse of the scale the grid tests expect of a focused tile.
    EXPECT_NEAR(label->getScale(), 0.714286, 1e-5);

    tile->labelHideAnimation();
    // Half of the 0.1 s slide, so the label is between its two ends when the other animation takes
    // over. A leftover of the first one would pull it off the end values checked next.
    step(0.05);
    tile->labelShowAnimation();  // interrupts the hiding
    step(0.1);
    EXPECT_NEAR(label->getPositionY(), -31, 0.01);
    EXPECT_NEAR(label->getScale(), 0.714286, 1e-5);

    tile->labelShowAnimation();
    step(0.05);
    tile->labelHideAnimation();  // interrupts the showing
    step(0.1);
    EXPECT_EQ(label->getPosition(), engine::Vec2(75, 75));
    EXPECT_EQ(label->getScale(), 0);
}
