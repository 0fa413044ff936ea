// Font family names as the launcher's texts give them: family, bold and
// italic, with the misspellings and suffixes found in its layouts.
#include <gtest/gtest.h>

#include "engine/core/FontName.h"

using namespace engine;

TEST(FontNameTest, FamilyNamesParseIntoFamilyAndStyle) {
    struct Case {
        const char* name;
        FontFace face;
    };
    const Case cases[] = {
        {"Arial", {"Arial", false, false}},
        {"Arail", {"Arial", false, false}},
        {"ArialMT", {"Arial", false, false}},
        {"Arial-BoldMT", {"Arial", true, false}},
        {"Arial-Bold", {"Arial", true, false}},
        {"Arial-ItalicMT", {"Arial", false, true}},
        {"Arial-BoldItalicMT", {"Arial", true, true}},
        {"Noto-Sans-Bold", {"Noto-Sans", true, false}},
        {"Times-New", {"Times-New", false, false}},
        {"", {"Arial", false, false}},
        {"  ", {"Arial", false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FontName::parseFamilyName(c.name), c.face) << '"' << c.name << '"';
    }
}
