// Texts of any length cost only what can be shown: a label or a cut hands
// the text renderer a bounded prefix, never a 20 MB app name whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/TextRenderer.h"

using namespace engine;

namespace {

// The core's renderer, noting the longest text it was given to lay out.
class SpyRenderer : public FixedMetricsTextRenderer {
public:
    Size measure(const TextStyle& style) override {
        note(style.text);
        return FixedMetricsTextRenderer::measure(style);
    }
    bool rasterize(const TextStyle& style, Image& out) override {
        note(style.text);
        return FixedMetricsTextRenderer::rasterize(style, out);
    }
    std::string cutWithEllipsis(const std::string& text, const std::string& font, float fontSize,
                                float width) override {
        note(text);
        return FixedMetricsTextRenderer::cutWithEllipsis(text, font, fontSize, width);
    }
    size_t longest = 0;

private:
    void note(const std::string& text) { longest = std::max(longest, text.size()); }
};

class LongTextTest : public ::testing::Test {
protected:
    void SetUp() override { TextRenderer::setCurrent(spy); }
    void TearDown() override {
        Director::destroyInstance();  // drains the autorelease pool
        TextRenderer::setCurrent(nullptr);
    }

    std::shared_ptr<SpyRenderer> spy = std::make_shared<SpyRenderer>();
    const std::string huge = std::string(20 * 1024 * 1024, 'w');  // a 20 MB app label
};

TEST_F(LongTextTest, ACutLaysOutOnlyWhatCanFit) {
    const std::string cut = TextRenderer::current().cutToWidth(huge, "Arial", 28, 8 * 28);
    EXPECT_LT(spy->longest, 1000u);
    EXPECT_EQ(cut, TextRenderer::current().cutToWidth(huge.substr(0, 100), "Arial", 28, 8 * 28))
        << "the cut is the same as of a short text with the same start";
    EXPECT_EQ(cut, std::string(15, 'w') + "\xE2\x80\xA6");

    // Multi-byte characters are never split, and a text that fits is kept.
    const std::string chinese = "系统设置";
    std::string manyChinese;
    for (int i = 0; i < 100000; ++i) manyChinese += chinese;
    const std::string cn = TextRenderer::current().cutToWidth(manyChinese, "Arial", 30, 100);
    EXPECT_EQ(cn, "系统\xE2\x80\xA6");
    EXPECT_EQ(TextRenderer::current().cutToWidth("Short", "Arial", 28, 300), "Short");
    // Sizes that make no sense still bound the work.
    for (float size : {0.0f, -1.0f, 1e-30f, std::numeric_limits<float>::quiet_NaN()}) {
        spy->longest = 0;
        TextRenderer::current().cutToWidth(huge, "Arial", size, 200);
        EXPECT_LT(spy->longest, 1u << 20) << "font size " << size;
    }
}

TEST_F(LongTextTest, ALabelLaysOutOnlyWhatItsRasterCanShow) {
    Label* label = Label::createWithSystemFont(huge, "Arial", 28);
    ASSERT_NE(label, nullptr);
    label->retain();
    EXPECT_EQ(label->getString().size(), huge.size()) << "the label keeps its whole text";
    EXPECT_GE(label->getContentSize().width, static_cast<float>(TextRenderer::kMaxRasterSide));
    label->getTextTexture();
    EXPECT_LT(spy->longest, 1u << 20) << "a label drew " << spy->longest << " bytes";

    // In a box: no more lines than fit its height.
    spy->longest = 0;
    std::string lines;
    for (int i = 0; i < 100000; ++i) lines += "a line of release notes\n";
    label->setString(lines);
    label->setDimensions(800, 300);
    label->getTextTexture();
    EXPECT_LT(spy->longest, 100000u);
    label->release();
}

}  // namespace
