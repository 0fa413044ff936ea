#pragma once
// A headless 1920 x 1080 renderer (the GLES canvas on an EGL pbuffer,
// engine/headless), with the real image decoder and text renderer, and a
// clean Director for every test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/headless/OffscreenRenderer.h"

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        renderer = engine::OffscreenRenderer::create(engine::OffscreenRenderer::Options{}, &error);
        ASSERT_NE(renderer, nullptr) << error;
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        renderer.reset();
    }
    void draw() { renderer->drawFrame(*engine::Director::getInstance()); }
    engine::Color4B at(float x, float y) const { return renderer->readPixelAt({x, y}); }

    std::unique_ptr<engine::OffscreenRenderer> renderer;
    engine::Scene* scene = nullptr;
};

namespace engine {
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine

// A texture whose top half is one colour and bottom half another, so a probe
// can tell which way up it was drawn.
inline engine::Texture2D* makeTwoToneTexture(int w, int h, engine::Color4B top, engine::Color4B bottom) {
    engine::Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            engine::Color4B c = y < h / 2 ? top : bottom;
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    auto* texture = new engine::Texture2D();
    texture->initWithImage(std::move(image));
    texture->autorelease();
    return texture;
}
