// Font faces open on first use and let their files go once unused for a
// while: a face nothing asked for in FontLibrary::kIdleSeconds is closed, one
// in use stays open, and a closed face opens again, whole, on its next use.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/portable/FontLibrary.h"
#include "tests/engine_core/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const char* const kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char* const kChinese = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class FontLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(kMono, fs::path(folder_.path()) / "a-mono.ttf");
        fs::copy_file(kChinese, fs::path(folder_.path()) / "b-chinese.ttc");
        fonts_ = std::make_unique<FontLibrary>(std::vector<std::string>{folder_.path()}, [this] { return now_; });
    }

    TempDir folder_;
    double now_ = 1000;
    std::unique_ptr<FontLibrary> fonts_;
};

}  // namespace

TEST_F(FontLibraryTest, NothingIsOpenBeforeItsFirstUse) {
    const FontChoice mono = fonts_->resolve("DejaVu Sans Mono");
    ASSERT_GE(mono.primary, 0);
    EXPECT_EQ(fonts_->openFileCount(), 0u);
    ASSERT_NE(fonts_->file(mono.primary), nullptr);
    EXPECT_EQ(fonts_->openFileCount(), 1u);
}

TEST_F(FontLibraryTest, AFaceUnusedForAWhileClosesAndOpensAgainOnUse) {
    const FontChoice mono = fonts_->resolve("DejaVu Sans Mono");
    // A Chinese character opens the Chinese face too (the fallback search).
    const int chinese = fonts_->faceFor(mono, U'中', false);
    ASSERT_NE(chinese, mono.primary);
    ASSERT_EQ(fonts_->openFileCount(), 2u);

    // Only the Latin face stays in use.
    for (int second = 0; second < FontLibrary::kIdleSeconds; second += 5) {
        now_ += 5;
        ASSERT_NE(fonts_->file(mono.primary), nullptr);
        fonts_->closeUnused();
    }
    now_ += 1;
    fonts_->closeUnused();
    EXPECT_EQ(fonts_->openFileCount(), 1u) << "the Chinese face was closed";

    // On its next use it is there again, and draws.
    EXPECT_EQ(fonts_->faceFor(mono, U'中', false), chinese);
    FontFile* reopened = fonts_->file(chinese);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->hasGlyph(U'中'));
    EXPECT_GT(reopened->ascent(30), 0);
    EXPECT_EQ(fonts_->openFileCount(), 2u);

    now_ += FontLibrary::kIdleSeconds + 1;
    fonts_->closeUnused();
    EXPECT_EQ(fonts_->openFileCount(), 0u);
}
