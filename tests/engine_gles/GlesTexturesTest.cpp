// GPU copies go as soon as nothing draws their texture: at the end of a frame
// a copy whose texture only the texture cache holds is deleted, one that a
// node still holds stays, and one uploaded ahead of its screen stays until
// that screen has drawn it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/gles/GlesCanvas.h"
#include "engine/headless/EglPbuffer.h"

namespace {

using engine::Director;
using engine::Texture2D;

constexpr int kSide = 64;

class GlesTexturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        gl_ = engine::EglPbuffer::create(kSide, kSide, &error);
        ASSERT_TRUE(gl_) << error;
        gl_->makeCurrent();
        canvas_ = std::make_unique<engine::GlesCanvas>();
        canvas_->setFramebufferSize(kSide, kSide);
        canvas_->setViewport({0, 0, kSide, kSide}, {kSide, kSide});
        director()->setFrameSize({kSide, kSide});
        scene_ = engine::Scene::create();
        director()->runWithScene(scene_);
    }
    void TearDown() override {
        Director::destroyInstance();
        canvas_.reset();
        if (gl_) gl_->release();
    }

    static Director* director() { return Director::getInstance(); }

    // A generated image in the cache under `key`, as a decoded file is.
    static Texture2D* cachedTexture(const std::string& key) {
        auto* texture = new Texture2D();
        texture->initWithColor(8, 8, {200, 100, 50, 255});
        director()->getTextureCache()->addTexture(texture, key);
        texture->release();  // the cache holds it now
        return texture;
    }

    engine::Sprite* show(Texture2D* texture) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setPosition(kSide / 2, kSide / 2);
        scene_->addChild(sprite);
        return sprite;
    }

    void frame() {
        director()->tick(1.0f / 60);
        canvas_->drawFrame(*director());
    }

    std::unique_ptr<engine::EglPbuffer> gl_;
    std::unique_ptr<engine::GlesCanvas> canvas_;
    engine::Scene* scene_ = nullptr;
};

}  // namespace

TEST_F(GlesTexturesTest, ACopyGoesAfterTheFrameOnceOnlyTheCacheHoldsItsTexture) {
    Texture2D* wallpaper = cachedTexture("wallpaper-1");
    engine::Sprite* sprite = show(wallpaper);
    frame();
    ASSERT_NE(wallpaper->getBackendHandle(), nullptr);
    EXPECT_EQ(canvas_->liveTextureCount(), 1u);

    // The wallpaper is replaced: the new one shows, the old one stays cached.
    Texture2D* next = cachedTexture("wallpaper-2");
    scene_->removeChild(sprite, true);
    show(next);
    frame();
    EXPECT_EQ(wallpaper->getBackendHandle(), nullptr) << "nothing draws the old wallpaper";
    EXPECT_NE(next->getBackendHandle(), nullptr);
    EXPECT_EQ(canvas_->liveTextureCount(), 1u);
    EXPECT_EQ(director()->getTextureCache()->getTextureForKey("wallpaper-1"), wallpaper) << "still cached";

    // Shown again, it uploads again.
    show(wallpaper);
    frame();
    EXPECT_NE(wallpaper->getBackendHandle(), nullptr);
    EXPECT_EQ(canvas_->uploadCount(), 3u);
}

TEST_F(GlesTexturesTest, ATextureANodeStillHoldsKeepsItsCopyWhileHidden) {
    Texture2D* preview = cachedTexture("preview");
    engine::Sprite* sprite = show(preview);
    frame();
    sprite->setVisible(false);
    frame();
    frame();
    EXPECT_NE(preview->getBackendHandle(), nullptr);
    sprite->setVisible(true);
    frame();
    EXPECT_EQ(canvas_->uploadCount(), 1u);
}

TEST_F(GlesTexturesTest, APreparedTextureKeepsItsCopyUntilItsScreenDrawsIt) {
    Texture2D* icon = cachedTexture("icon");
    director()->prepareTexture(icon);
    for (int i = 0; i < 5; ++i) frame();
    ASSERT_NE(icon->getBackendHandle(), nullptr) << "the screen that shows it has not come yet";
    engine::Sprite* sprite = show(icon);
    frame();
    EXPECT_EQ(canvas_->uploadCount(), 1u) << "the frame that shows it does not upload";
    scene_->removeChild(sprite, true);
    frame();
    EXPECT_EQ(icon->getBackendHandle(), nullptr);
}

TEST_F(GlesTexturesTest, APreparedTextureNoScreenShowsGoesInTheEnd) {
    Texture2D* icon = cachedTexture("icon");
    director()->prepareTexture(icon);
    for (unsigned i = 0; i <= engine::GlesTextures::kPreparedFrames; ++i) frame();
    EXPECT_EQ(icon->getBackendHandle(), nullptr);
}
