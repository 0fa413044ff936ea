// A log line stays one line whatever outside text it carries.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine_core/LogCapture.h"

TEST(LogTest, ControlCharactersInALineAreEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain text, 中文 and 📺", "plain text, 中文 and 📺"},
        {"a\r\n[E] forged line", "a\\r\\n[E] forged line"},
        {"tab\there", "tab\\there"},
        {"\x1b[2J cleared", "\\x1b[2J cleared"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"csi \xc2\x9b"
         "31m",
         "csi \\u009b31m"},
        {"latin \xc2\xa0 space", "latin \xc2\xa0 space"},
    };
    LogCapture capture;
    for (const auto& [text, written] : cases) {
        EXPECT_EQ(engine::escapeControls(text), written);
        LUMO_LOGW("url %s", text.c_str());
    }
    const auto lines = capture.warnings();
    ASSERT_EQ(lines.size(), std::size(cases));
    // (The NUL case ends the C string at the NUL.)
    EXPECT_EQ(lines[1], "url a\\r\\n[E] forged line");
    for (const auto& line : lines) EXPECT_EQ(line.find_first_of("\r\n\x1b"), std::string::npos) << line;
}
