// A caption in a fixed place: drawn at its size when it fits, smaller when
// not (never below half), cut with an ellipsis only past that. Measured with
// the core's fixed metrics: a Latin letter half the font size, CJK a whole.

#include "Classes/common/FittedText.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Label.h"
#include "engine/core/Ref.h"

namespace {

TEST(FittedText, ShrinksThenCuts) {
    struct Case {
        const char* why;
        std::string text;
        float size;  // expected font size
        bool cut;    // shown with an ellipsis
    };
    const Case cases[] = {
        {"fits", "abcd", 40, false},
        {"exactly fits", "abcde", 40, false},
        {"a little wide: smaller", "abcdefgh", 25, false},
        {"CJK", "中文字", 100.0f / 3, false},
        {"far too wide: half size and cut", "abcdefghijklmnopqrstuvwxyz", 20, true},
        {"empty", "", 40, false},
    };
    engine::Label* label = engine::Label::createWithSystemFont("", "Arial", 40);
    label->retain();
    engine::AutoreleasePool::current().drain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fittedtext::show(label, c.text, 40, 100);  // the same label each time, as screens reuse theirs
        EXPECT_NEAR(label->getFontSize(), c.size, 0.5f);
        EXPECT_LE(label->getContentSize().width, 100);
        if (c.cut) {
            EXPECT_NE(label->getString(), c.text);
            EXPECT_EQ(label->getString().rfind("…"), label->getString().size() - std::string("…").size());
        } else {
            EXPECT_EQ(label->getString(), c.text);
        }
    }
    label->release();
    fittedtext::show(nullptr, "abc", 40, 100);  // no label: nothing happens
}

}  // namespace
