// Long release notes: only the lines near the shown rows have labels, the
// block stays placed by the widest of all lines, and scrolling shows each
// line where its row is.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/settings/ReleaseNotes.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

class ReleaseNotesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        screen = Layer::create();
        scene->addChild(screen);
        layout.left = 100;
        layout.width = 600;
        layout.firstY = 800;
        layout.spacing = 50;
        layout.rows = 6;
    }
    void TearDown() override { Director::destroyInstance(); }

    // The deterministic text renderer: a character is half the font size wide.
    static Label* makeLabel(const std::string& text) { return Label::createWithSystemFont(text, "Arial", 20); }

    // Tags of the note labels among the screen's children.
    std::vector<int> madeLines() const {
        std::vector<int> lines;
        for (Node* child : screen->getChildren()) {
            if (child->getTag() >= 1000) lines.push_back(child->getTag() - 1000);
        }
        return lines;
    }

    Layer* screen = nullptr;
    ReleaseNotes::Layout layout;
};

TEST_F(ReleaseNotesTest, TwoThousandLinesMakeLabelsOnlyNearTheShownRows) {
    std::vector<std::string> lines;
    for (int i = 0; i < 2000; ++i) lines.push_back("line " + std::to_string(i));
    // The widest line is the last one: 40 characters, 400 units, so the
    // block stands (600 - 400) / 2 right of the column's edge.
    lines.back() = std::string(40, 'w');
    ReleaseNotes notes;
    notes.show(screen, lines, layout, makeLabel);
    EXPECT_EQ(notes.count(), 2000);
    EXPECT_LE(madeLines().size(), 18u);

    for (int target : {0, 1, 2, 700, 699, 1994}) {
        notes.scrollBy(target - notes.firstShown());
        ASSERT_EQ(notes.firstShown(), target);
        const std::vector<int> made = madeLines();
        EXPECT_LE(made.size(), 18u) << target;
        EXPECT_TRUE(std::is_sorted(made.begin(), made.end())) << target;
        for (int row = 0; row < 6; ++row) {
            const Label* label = notes.line(target + row);
            ASSERT_NE(label, nullptr) << target << " " << row;
            EXPECT_EQ(screen->getChildByTag(1000 + target + row), label);
            EXPECT_TRUE(label->isVisible());
            EXPECT_EQ(label->getString(), lines[static_cast<size_t>(target + row)]);
            EXPECT_FLOAT_EQ(label->getPositionX(), 200);
            EXPECT_FLOAT_EQ(label->getPositionY(), 800 - 50.f * row);
        }
        for (int i : made) {
            if (i < target || i >= target + 6) EXPECT_FALSE(notes.line(i)->isVisible()) << i;
        }
    }
    notes.remove();
    EXPECT_TRUE(madeLines().empty());
}

TEST_F(ReleaseNotesTest, ALineWiderThanTheColumnIsCutWhereverItComesIntoView) {
    std::vector<std::string> lines(40, "short");
    lines[30] = std::string(200, 'x');
    ReleaseNotes notes;
    notes.show(screen, lines, layout, makeLabel);
    // A cut line fills the column: the block starts at its edge.
    notes.scrollBy(30);
    const Label* cut = notes.line(30);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getString().substr(cut->getString().size() - 3), "…");
    EXPECT_LE(cut->getContentSize().width, 600);
    EXPECT_FLOAT_EQ(cut->getPositionX(), 100 + (600 - cut->getContentSize().width) / 2);
}

}  // namespace
