// Freed memory goes back to the system after large frees only: a tick after
// a large texture went trims the heap once; small frees and a tick with
// nothing freed never trim.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/MemoryTrim.h"
#include "engine/core/Texture2D.h"

using engine::Director;
using engine::MemoryTrim;
using engine::Texture2D;

namespace {

void freeTexture(int side) {
    auto* texture = new Texture2D();
    texture->initWithColor(side, side, {1, 2, 3, 255});
    texture->release();
}

}  // namespace

TEST(MemoryTrim, ATickAfterALargeTextureWentTrimsOnce) {
    Director* director = Director::getInstance();
    director->tick(0);  // whatever came before this test
    const unsigned before = MemoryTrim::trimCount();

    freeTexture(1920);  // 14 MiB of pixels
    director->tick(1.0f / 60);
    EXPECT_EQ(MemoryTrim::trimCount(), before + 1);
    director->tick(1.0f / 60);
    EXPECT_EQ(MemoryTrim::trimCount(), before + 1) << "nothing freed since";
    Director::destroyInstance();
}

TEST(MemoryTrim, SmallFreesDoNotTrim) {
    Director* director = Director::getInstance();
    director->tick(0);
    const unsigned before = MemoryTrim::trimCount();
    for (int i = 0; i < 10; ++i) {
        freeTexture(64);  // 16 KiB each
        director->tick(1.0f / 60);
    }
    EXPECT_EQ(MemoryTrim::trimCount(), before);
    Director::destroyInstance();
}

TEST(MemoryTrim, AGpuCopyLetGoCountsToo) {
    Director* director = Director::getInstance();
    director->tick(0);
    const unsigned before = MemoryTrim::trimCount();
    Texture2D texture;
    texture.initWithSize(1920, 1080);  // no CPU pixels; its GPU copy is 8 MiB
    int released = 0;
    texture.setBackendHandle(&texture, texture.getRevision(), [&](void*) { ++released; });
    texture.releaseBackendHandle();
    EXPECT_EQ(released, 1);
    director->tick(1.0f / 60);
    EXPECT_EQ(MemoryTrim::trimCount(), before + 1);
    Director::destroyInstance();
}
