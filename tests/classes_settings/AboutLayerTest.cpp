#include "settings/AboutLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "../classes_home/HomeTestEnv.h"

using namespace engine;

namespace {

constexpr float kW = 1920;
constexpr float kH = 1080;

float top(const Label* l) { return l->getPositionY() + l->getContentSize().height / 2; }
float bottom(const Label* l) { return l->getPositionY() - l->getContentSize().height / 2; }
float left(const Label* l) { return l->getPositionX() - l->getAnchorPoint().x * l->getContentSize().width; }

class AboutLayerTest : public HomeTestEnv {
protected:
    AboutLayer* open() {
        page_ = AboutLayer::create();
        root()->addChild(page_, 1);
        return page_;
    }
    // Replaces the upper paragraph's text for the pages made from now on.
    void setTopParagraph(const std::string& xmlText) {
        files_.write("about.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n"
                                  "<string key=\"about_us_content_top\" value=\"" + xmlText + "\"/>\n"
                                  "</resources>\n");
        ASSERT_TRUE(LanguageManager::getInstance()->parseXml("about.xml"));
    }
    AboutLayer* page_ = nullptr;
};

TEST_F(AboutLayerTest, TextsStackDownThePageAtTheirGaps) {
    open();
    struct Text {
        Label* label;
        const char* key;
        float size;
    };
    const Text texts[] = {
        {page_->getTitle(), "about_us", 42},
        {page_->getTopParagraph(), "about_us_content_top", 38},
        {page_->getBottomParagraph(), "about_us_content_bottom", 38},
        {page_->getForumLine(), "official_forum", 34},
        {page_->getQqLine(), "official_qq", 34},
        {page_->getContactLine(), "call_way", 34},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.key);
        ASSERT_NE(t.label, nullptr);
        EXPECT_EQ(t.label->getString(), text(t.key));
        EXPECT_FLOAT_EQ(t.label->getFontSize(), t.size);
    }
    Label* title = page_->getTitle();
    const float titleHeight = title->getContentSize().height;
    EXPECT_EQ(title->getPosition(), Vec2(kW / 2, kH - 216 - titleHeight / 2));

    ASSERT_EQ(page_->getSeparator()->getShapes().size(), 1u);
    const ShapeNode::Shape& line = page_->getSeparator()->getShapes()[0];
    EXPECT_EQ(line.rect, Rect((kW - 1200) / 2, kH - titleHeight - 276, 1200, 2));
    EXPECT_EQ(line.color, Color4B(255, 255, 255, 51));
    EXPECT_FLOAT_EQ(bottom(title) - (line.rect.origin.y + 2), 58);

    Label* upper = page_->getTopParagraph();
    EXPECT_FLOAT_EQ(upper->getPositionX(), kW / 2);
    EXPECT_FLOAT_EQ(line.rect.origin.y - top(upper), 36);
    // Each block below starts at the upper paragraph's left edge, its gap
    // below the one above.
    const struct {
        Label* above;
        Label* label;
        float gap;
    } stack[] = {
        {upper, page_->getBottomParagraph(), 30},
        {page_->getBottomParagraph(), page_->getForumLine(), 164},
        {page_->getForumLine(), page_->getQqLine(), 30},
        {page_->getQqLine(), page_->getContactLine(), 30},
    };
    for (const auto& s : stack) {
        SCOPED_TRACE(s.label->getString());
        EXPECT_FLOAT_EQ(bottom(s.above) - top(s.label), s.gap);
        EXPECT_FLOAT_EQ(left(s.label), left(upper));
        EXPECT_EQ(s.label->getAnchorPoint(), Vec2(0, 0.5f));
    }

    Sprite* qr = page_->getQrCode();
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->getFileName(), "setting_about_us_qr.jpg");
    EXPECT_FLOAT_EQ(qr->getContentSize().width * qr->getScale(), 210);
    EXPECT_EQ(qr->getPosition(), Vec2(kW - 530, page_->getContactLine()->getPositionY() + 75));
}

TEST_F(AboutLayerTest, ASecondLineInTheUpperParagraphPushesEverythingBelowDown) {
    setTopParagraph("one line");
    open();
    const float bottomY = page_->getBottomParagraph()->getPositionY();
    const float contactY = page_->getContactLine()->getPositionY();
    const float qrY = page_->getQrCode()->getPositionY();
    const float oneLine = page_->getTopParagraph()->getContentSize().height;
    root()->removeChild(page_);

    setTopParagraph("one line&#10;and another");
    open();
    const float extra = page_->getTopParagraph()->getContentSize().height - oneLine;
    EXPECT_GT(extra, 0);
    EXPECT_FLOAT_EQ(page_->getBottomParagraph()->getPositionY(), bottomY - extra);
    EXPECT_FLOAT_EQ(page_->getContactLine()->getPositionY(), contactY - extra);
    EXPECT_FLOAT_EQ(page_->getQrCode()->getPositionY(), qrY - extra);
}

TEST_F(AboutLayerTest, MissingQrImageLeavesItOutAndBuildsTheRest) {
    engine::FileUtils::getInstance()->setSearchPaths({files_.path()});
    open();
    EXPECT_EQ(page_->getQrCode(), nullptr);
    ASSERT_NE(page_->getContactLine(), nullptr);
    EXPECT_EQ(page_->getContactLine()->getString(), text("call_way"));
}

}  // namespace
