// The headless renderer's screenshots: the frame as a PNG, top row first,
// and a clear error where the file cannot be written.
#include <filesystem>

#include "engine/core/Layer.h"
#include "engine/portable/PortableImageDecoder.h"
#include "tests/support/RenderFixture.h"

using namespace engine;
namespace fs = std::filesystem;

using OffscreenRendererTest = RenderFixture;

TEST_F(OffscreenRendererTest, ScreenshotIsAReadablePngOfTheFrame) {
    scene->addChild(LayerColor::create({10, 20, 30, 255}, 1920, 540));  // lower half
    draw();
    const fs::path path = fs::path(testing::TempDir()) / "lumo-offscreen-shot.png";
    std::string error;
    ASSERT_TRUE(renderer->saveScreenshot(path.string(), &error)) << error;
    Image shot;
    ASSERT_TRUE(PortableImageDecoder().decode(path.string(), shot));
    ASSERT_EQ(shot.width, 1920);
    ASSERT_EQ(shot.height, 1080);
    auto px = [&](int x, int y) {
        return Color4B(shot.rgba[(static_cast<size_t>(y) * 1920 + x) * 4],
                       shot.rgba[(static_cast<size_t>(y) * 1920 + x) * 4 + 1],
                       shot.rgba[(static_cast<size_t>(y) * 1920 + x) * 4 + 2], 255);
    };
    EXPECT_EQ(px(100, 1000), Color4B(10, 20, 30, 255));  // bottom rows: the layer
    EXPECT_EQ(px(100, 100), Color4B(0, 0, 0, 255));
    EXPECT_FALSE(renderer->saveScreenshot("/nonexistent-dir/x.png", &error));
    EXPECT_FALSE(error.empty());
}
