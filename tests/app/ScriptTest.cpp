/*
 * Feeds script text to the parser and checks either the commands that come out or the error a bad
 * line raises. Script::parse takes the text and the name that errors show, while Script::load
 * takes a path. A good script becomes a list of commands in source order, with the values read
 * from a line in the argument, seconds or x and y of its command. A bad one throws ScriptError,
 * whose text starts from the script's name and, for a bad line, its number. The tests share no
 * state.
 */
#include <gtest/gtest.h>

#include "app/Script.h"

using lumo::Script;
using lumo::ScriptCommand;
using lumo::ScriptError;

TEST(ScriptTest, ParsesEveryCommand) {
    Script s = Script::parse(
        "# demo\n"
        "key ok\n"
        "key back down   # held\n"
        "key back up\n"
        "hold up 3\n"
        "wait 1.5\n"
        "host {\"module\":\"time\",\"action\":\"gtm\",\"data\":{\"time\":\"#1\"}}\n"
        "touch 100 200.5\n"
        "shot out/home.png\n"
        "\n"
        "dump out/tree.json\n",
        "demo.txt");
    const auto& c = s.commands();
    // Eleven source lines give nine commands, because the comment line and the blank line produce
    // none. The size is asserted first, since the indexes below rely on it.
    ASSERT_EQ(c.size(), 9u);
    EXPECT_EQ(c[0].kind, ScriptCommand::Kind::Key);
    EXPECT_EQ(c[0].argument, "ok");
    EXPECT_EQ(c[1].kind, ScriptCommand::Kind::KeyDown);
    EXPECT_EQ(c[1].line, 3);
    EXPECT_EQ(c[2].kind, ScriptCommand::Kind::KeyUp);
    EXPECT_EQ(c[3].kind, ScriptCommand::Kind::Hold);
    EXPECT_DOUBLE_EQ(c[3].seconds, 3);
    EXPECT_DOUBLE_EQ(c[4].seconds, 1.5);
    // The JSON arrives untouched: the "#1" inside it does not start a comment, though the "# held"
    // after a key does.
    EXPECT_EQ(c[5].argument, "{\"module\":\"time\",\"action\":\"gtm\",\"data\":{\"time\":\"#1\"}}");
    EXPECT_FLOAT_EQ(c[6].x, 100);
    EXPECT_FLOAT_EQ(c[6].y, 200.5f);
    EXPECT_EQ(c[7].argument, "out/home.png");
    EXPECT_EQ(c[8].kind, ScriptCommand::Kind::Dump);
    EXPECT_EQ(c[8].line, 11);
}

TEST(ScriptTest, BadLinesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\njump 3\n", "s.txt:2: unknown command \"jump\""},
        {"key power\n", "s.txt:1: unknown key \"power\""},
        {"key ok sideways\n", "s.txt:1: expected \"down\" or \"up\""},
        {"wait soon\n", "s.txt:1: expected a duration"},
        {"wait -1\n", "s.txt:1: expected a duration"},
        {"wait nan\n", "s.txt:1: expected a duration"},
        {"hold up\n", "s.txt:1: expected a duration"},
        {"touch 1\n", "s.txt:1: \"touch\" needs two numbers"},
        {"shot\n", "s.txt:1: \"shot\" needs a file name"},
        {"host\n", "s.txt:1: \"host\" needs a JSON message"},
        {"wait 1 2\n", "s.txt:1: unexpected text after \"wait\""},
        // Numbers are plain decimals inside the range they stand for.
        {"wait 0x2\n", "s.txt:1: expected a duration"},
        {"wait 1e3\n", "s.txt:1: expected a duration"},
        {"wait inf\n", "s.txt:1: expected a duration"},
        {"hold ok 0x10\n", "s.txt:1: expected a duration"},
        {"touch 1e300 1\n", "s.txt:1: \"touch\" needs two numbers"},
        {"touch 0x10 5\n", "s.txt:1: \"touch\" needs two numbers"},
        {"touch 5 nan\n", "s.txt:1: \"touch\" needs two numbers"},
        {"touch -1 5\n", "s.txt:1: \"touch\" needs two numbers"},
        {"touch 1921 5\n", "s.txt:1: \"touch\" needs two numbers"},
        {"touch 5 1081\n", "s.txt:1: \"touch\" needs two numbers"},
    };
    for (const Case& c : cases) {
        try {
            Script::parse(c.text, "s.txt");
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const ScriptError& e) {
            // Only a part of the message is compared, so the error may say more around it.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "got: " << e.what() << " for: " << c.text;
        }
    }
}

// The limits 0, 1920 and 1080 belong to the range. A missing digit on one side of the point, a
// plus sign and "-0" are accepted, while "-1" is refused above.
TEST(ScriptTest, DecimalNumbersInRangeAreRead) {
    Script script = Script::parse("wait .5\nwait 2.\nwait +3\ntouch 0 0\ntouch 1920 1080\ntouch 960.25 -0\n", "s.txt");
    const auto& c = script.commands();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
    EXPECT_DOUBLE_EQ(c[1].seconds, 2);
    EXPECT_DOUBLE_EQ(c[2].seconds, 3);
    EXPECT_FLOAT_EQ(c[4].x, 1920);
    EXPECT_FLOAT_EQ(c[4].y, 1080);
    EXPECT_FLOAT_EQ(c[5].x, 960.25f);
}

TEST(ScriptTest, MissingFileIsAnError) { EXPECT_THROW(Script::load("/nonexistent/script.txt"), ScriptError); }

TEST(ScriptTest, FolderIsNotAScript) {
    // The folder does exist, so this takes another path than the missing file; the error still has
    // to name it.
    const std::string folder = ::testing::TempDir();
    try {
        Script::load(folder);
        ADD_FAILURE() << "a folder loaded as a script";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find(folder), std::string::npos) << e.what();
    }
}

TEST(ScriptTest, TypeTakesTheRestOfTheLineAndLifecycleTakesNothing) {
    Script s = Script::parse(
        "type  pass #1 word  # not a comment\n"
        "type 密码🔑\n"
        "background\n"
        "foreground   # back\n",
        "t.txt");
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].kind, ScriptCommand::Kind::Type);
    // The spaces before the text are dropped, but both "#" signs stay, since for "type" they are
    // characters to enter.
    EXPECT_EQ(c[0].argument, "pass #1 word  # not a comment");
    EXPECT_EQ(c[1].argument, "密码🔑");
    EXPECT_EQ(c[2].kind, ScriptCommand::Kind::Background);
    EXPECT_EQ(c[3].kind, ScriptCommand::Kind::Foreground);

    // Spaces alone do not count as text to type, and the lifecycle commands refuse an extra word.
    for (const char* bad : {"type\n", "type   \n", "background now\n", "foreground 1\n"}) {
        EXPECT_THROW(Script::parse(bad, "t.txt"), ScriptError) << bad;
    }
}
