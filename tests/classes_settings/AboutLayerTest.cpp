/*
 * Checks what the about page shows for a given host answer and where its parts stand. A test first
 * sets the getBoxInfo reply on host_ or swaps a text, then open() creates the page under root(),
 * and the checks read its labels through getters. That order matters, because no frame runs
 * between open() and the checks, so the page must already have its texts. Vertical distances are
 * compared between label edges rather than centres, which keeps the expected gaps independent of
 * the font's real line height.
 */
#include "Classes/settings/AboutLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Data/BoxInfo.h"
#include "tests/classes_home/HomeTestEnv.h"

using namespace engine;

namespace {

constexpr float kW = 1920;
constexpr float kH = 1080;

// Both edge helpers take the label's position as its vertical centre, so they hold for labels with
// a vertical anchor of 0.5. Y grows upward, hence plus for the top edge.
float top(const Label* l) { return l->getPositionY() + l->getContentSize().height / 2; }
float bottom(const Label* l) { return l->getPositionY() - l->getContentSize().height / 2; }
// Takes the horizontal anchor into account, so a centred label and a left-anchored one can be
// compared by their left edges.
float left(const Label* l) { return l->getPositionX() - l->getAnchorPoint().x * l->getContentSize().width; }

class AboutLayerTest : public HomeTestEnv {
protected:
    // The scene node holds the page and page_ is a plain pointer to the latest one. After
    // root()->removeChild(page_) it must not be used until open() sets it again.
    AboutLayer* open() {
        page_ = AboutLayer::create();
        root()->addChild(page_, 1);
        return page_;
    }
    // Replaces the upper paragraph's text for the pages made from now on.
    void setTopParagraph(const std::string& xmlText) {
        // The text goes into the attribute as it is, so callers must pass it already escaped for
        // XML.
        files_.write("about.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n"
                     "<string key=\"about_us_content_top\" value=\"" +
                         xmlText +
                         "\"/>\n"
                         "</resources>\n");
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on
        // with the old text.
        ASSERT_TRUE(LanguageManager::getInstance()->parseXml("about.xml"));
    }
    // The host tells the box's model, system version and all three support lines.
    void hostTellsEverything() {
        host_.reply("common", "getBoxInfo",
                    R"({"data":{"model":"Box S1","version":"9.0","forum":"bbs.example.com",)"
                    R"("group":"123456","phone":"400-123-4567"}})");
    }
    // Without model and system version the forum line comes directly after the launcher's version,
    // which the gap table in the first test relies on.
    void hostTellsSupport() {
        host_.reply("common", "getBoxInfo",
                    R"({"data":{"forum":"bbs.example.com","group":"123456","phone":"400-123-4567"}})");
    }
    static std::string withValue(const char* key, const std::string& value) {
        std::string t = text(key);
        // The 7 is the length of "{value}". A text without that mark makes find() return npos, and
        // replace() then throws std::out_of_range.
        return t.replace(t.find("{value}"), 7, value);
    }
    AboutLayer* page_ = nullptr;
};

TEST_F(AboutLayerTest, TextsStackDownThePageAtTheirGaps) {
    hostTellsSupport();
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
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.key);
        ASSERT_NE(t.label, nullptr);
        EXPECT_EQ(t.label->getString(), text(t.key));
        EXPECT_FLOAT_EQ(t.label->getFontSize(), t.size);
    }
    const struct {
        Label* label;
        std::string text;
    } lines[] = {
        {page_->getVersionLine(), withValue("about_launcher_version", BoxInfo::launcherVersion())},
        {page_->getForumLine(), withValue("official_forum", "bbs.example.com")},
        {page_->getQqLine(), withValue("official_qq", "123456")},
        {page_->getContactLine(), withValue("call_way", "400-123-4567")},
    };
    for (const auto& l : lines) {
        ASSERT_NE(l.label, nullptr) << l.text;
        EXPECT_EQ(l.label->getString(), l.text);
        EXPECT_FLOAT_EQ(l.label->getFontSize(), 34);
    }
    Label* title = page_->getTitle();
    const float titleHeight = title->getContentSize().height;
    // The title's top edge lies 216 below the window's top; half its height is taken off to get to
    // the centre.
    EXPECT_EQ(title->getPosition(), Vec2(kW / 2, kH - 216 - titleHeight / 2));

    ASSERT_EQ(page_->getSeparator()->getShapes().size(), 1u);
    const ShapeNode::Shape& line = page_->getSeparator()->getShapes()[0];
    // The line runs from x 360 to 1560. Its top edge is at kH - titleHeight - 274 and the title
    // ends at kH - titleHeight - 216, which gives the 58 checked below.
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
        {page_->getBottomParagraph(), page_->getVersionLine(), 80},
        {page_->getVersionLine(), page_->getForumLine(), 18},
        {page_->getForumLine(), page_->getQqLine(), 18},
        {page_->getQqLine(), page_->getContactLine(), 18},
    };
    for (const auto& s : stack) {
        SCOPED_TRACE(s.label->getString());
        EXPECT_FLOAT_EQ(bottom(s.above) - top(s.label), s.gap);
        EXPECT_FLOAT_EQ(left(s.label), left(upper));
        EXPECT_EQ(s.label->getAnchorPoint(), Vec2(0, 0.5f));
    }
    // The packaged QR code named an address nobody gave: no longer shown.
    for (Node* child : page_->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        EXPECT_FALSE(sprite && sprite->getFileName() == "setting_about_us_qr.jpg");
    }
}

TEST_F(AboutLayerTest, AHostThatTellsNothingGetsOnlyTheLaunchersVersion) {
    open();
    ASSERT_EQ(page_->getInfoLines().size(), 1u);
    EXPECT_EQ(page_->getVersionLine()->getString(), withValue("about_launcher_version", BoxInfo::launcherVersion()));
    EXPECT_EQ(page_->getForumLine(), nullptr);
    EXPECT_EQ(page_->getQqLine(), nullptr);
    EXPECT_EQ(page_->getContactLine(), nullptr);
    EXPECT_EQ(page_->getModelLine(), nullptr);
    // One line keeps the page's spacing.
    EXPECT_FLOAT_EQ(bottom(page_->getBottomParagraph()) - top(page_->getVersionLine()), 164);
}

TEST_F(AboutLayerTest, EverythingTheHostTellsIsShownInOrder) {
    hostTellsEverything();
    open();
    std::vector<std::string> shown;
    for (Label* line : page_->getInfoLines()) shown.push_back(line->getString());
    // Model and system version go between the launcher's own version and the three support lines.
    EXPECT_EQ(shown,
              (std::vector<std::string>{withValue("about_launcher_version", BoxInfo::launcherVersion()),
                                        withValue("about_box_model", "Box S1"), withValue("about_box_version", "9.0"),
                                        withValue("official_forum", "bbs.example.com"),
                                        withValue("official_qq", "123456"), withValue("call_way", "400-123-4567")}));
    // Six lines close up and stay on the screen.
    EXPECT_GT(page_->getContactLine()->getPositionY() - page_->getContactLine()->getContentSize().height / 2, 0);
}

TEST_F(AboutLayerTest, ASecondLineInTheUpperParagraphPushesEverythingBelowDown) {
    hostTellsSupport();
    setTopParagraph("one line");
    open();
    // The measures are copied into floats because the first page is removed before the second is
    // built.
    const float bottomY = page_->getBottomParagraph()->getPositionY();
    const float contactY = page_->getContactLine()->getPositionY();
    const float oneLine = page_->getTopParagraph()->getContentSize().height;
    root()->removeChild(page_);

    // The line break is written as a character reference, since an XML parser turns a plain
    // newline inside an attribute into a space.
    setTopParagraph("one line&#10;and another");
    open();
    const float extra = page_->getTopParagraph()->getContentSize().height - oneLine;
    EXPECT_GT(extra, 0);
    // The paragraph's top edge stays where it was, so its whole growth is passed on to the blocks
    // below.
    EXPECT_FLOAT_EQ(page_->getBottomParagraph()->getPositionY(), bottomY - extra);
    EXPECT_FLOAT_EQ(page_->getContactLine()->getPositionY(), contactY - extra);
}

TEST_F(AboutLayerTest, AReplyThatIsNoObjectShowsNoSupportLines) {
    // From no text at all to fields of the wrong type: a number or null in a support field must
    // not turn into a line. The one line left is the launcher's version.
    for (const char* reply : {"", "null", "[1,2]", R"({"data":"x"})", R"({"data":{"forum":7,"phone":null}})"}) {
        SCOPED_TRACE(reply);
        host_.reply("common", "getBoxInfo", reply);
        open();
        EXPECT_EQ(page_->getInfoLines().size(), 1u);
        root()->removeChild(page_);
    }
}

}  // namespace
