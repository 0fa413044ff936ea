/*
 * Checks how LanguageManager loads its string tables, answers look-ups and switches languages,
 * using small XML files written by the tests themselves. The fixture points the engine's search
 * paths at a temporary folder and drops the single manager instance, so a test has to write its
 * files before it first asks for the manager. Look-ups then go through that shared instance,
 * either as copied text where only the wording matters, or as raw pointers where a test proves
 * that earlier results stay valid. The later tests cover switching, including refused switches
 * that must leave the current table alone.
 */
#include "Classes/Data/LanguageManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/FileUtils.h"
#include "tests/classes_shell/TempDir.h"

namespace {

const char* const kFile = LanguageManager::kLanguageFile;
// Held as a std::string so that EXPECT_EQ compares characters; two plain char pointers would be
// compared by address.
const std::string kNotFound = LanguageManager::kNotFoundText;

class LanguageManagerTest : public ::testing::Test {
protected:
    // The temporary folder becomes the only search path, so a file the test did not write cannot
    // be found. The instance is dropped as well, because a manager left from an earlier test would
    // go on serving the table it had already read.
    void SetUp() override {
        savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({dir_.path()});
        LanguageManager::destroyInstance();
    }
    void TearDown() override {
        LanguageManager::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }
    // Returns a copy, so the result can be compared by content and kept after the manager is
    // destroyed. Tests that care about pointer identity call getLocalStringByKey directly.
    std::string lookUp(const char* key) { return LanguageManager::getInstance()->getLocalStringByKey(key); }

    // Built before SetUp and destroyed after TearDown, so its path can be used throughout both.
    TempDir dir_;
    std::vector<std::string> savedPaths_;
};

TEST_F(LanguageManagerTest, ReadsEntriesByTheFileRules) {
    // The raw string starts directly with the XML declaration, since a declaration has to be the
    // first thing in a document.
    dir_.write(kFile, R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <string key="title" value="first"/>
  <string key="Title" value="upper case key"/>
  <string key="title" value="second"/>
  <string key="spaced" value="  two spaces  "/>
  <string key="amp" value="A &amp; B &lt;C&gt; &#x4E2D;"/>
  <string key="novalue"/>
  <string value="no key"/>
  <other key="sibling" value="read too"/>
  <string key="chinese" value="设置"/>
  <string key="empty" value=""/>
</resources>)");
    struct Case {
        const char* key;
        std::string expected;
    };
    const Case cases[] = {
        {"title", "second"},          // the last entry wins
        {"Title", "upper case key"},  // keys are exact: case matters
        {"TITLE", kNotFound},        {"title ", kNotFound}, {"spaced", "  two spaces  "},  // whitespace kept
        {"amp", "A & B <C> 中"},                                                           // entities expanded
        {"novalue", kNotFound},   // an incomplete entry is skipped
        {"sibling", "read too"},  // any element after the first entry
        {"chinese", "设置"},         {"empty", ""},         {"", kNotFound},
        {nullptr, kNotFound},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lookUp(c.key), c.expected) << (c.key ? c.key : "(null)");
    }
    EXPECT_EQ(LanguageManager::getInstance()->getLanguagePath(), kFile);
}

// The first use fixes the table: rewriting the file afterwards changes neither the old value of
// "k" nor adds "n".
TEST_F(LanguageManagerTest, ReadsOnlyOnce) {
    dir_.write(kFile, R"(<r><string key="k" value="old"/></r>)");
    LanguageManager* first = LanguageManager::getInstance();
    const char* old = first->getLocalStringByKey("k");
    dir_.write(kFile, R"(<r><string key="k" value="new"/><string key="n" value="x"/></r>)");

    EXPECT_EQ(LanguageManager::getInstance(), first);
    EXPECT_STREQ(lookUp("k").c_str(), "old");
    EXPECT_EQ(lookUp("n"), kNotFound);
    // Both sides are char pointers, so this compares addresses: the second look-up must return the
    // very same storage.
    EXPECT_EQ(first->getLocalStringByKey("k"), old);  // the same, still valid text
}

TEST_F(LanguageManagerTest, UnusableFileGivesEmptyTable) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The last case differs from the "sibling" entry above: an element of another name is read
    // only after a first <string>, so a root holding nothing but <other> yields no entries.
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"not xml", "key=value"},
        {"unclosed root", R"(<r><string key="k" value="v"/>)"},
        {"no root element", "<?xml version=\"1.0\"?><!-- nothing -->"},
        {"no string entry", R"(<r><other key="k" value="v"/></r>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the manager from the previous round would answer from memory and the new
        // file would never be tried.
        LanguageManager::destroyInstance();
        std::filesystem::remove_all(std::filesystem::path(dir_.path()) / "localLanguage");
        // A null text leaves the file absent, while "" writes a file of zero length; these are
        // separate cases.
        if (c.text) {
            dir_.write(kFile, c.text);
        }
        EXPECT_EQ(lookUp("k"), kNotFound);
        // A count of zero shows that the table is really empty, not merely lacking "k".
        EXPECT_EQ(LanguageManager::getInstance()->getStringCount(), 0u);
    }
}

TEST_F(LanguageManagerTest, PackageCopyWinsOverLaterSearchPath) {
    TempDir later;
    dir_.write(kFile, R"(<r><string key="k" value="package"/></r>)");
    later.write(kFile, R"(<r><string key="k" value="files dir"/></r>)");
    // Added behind the fixture's folder, so both folders offer the same file name and only the
    // search order decides which is read.
    engine::FileUtils::getInstance()->addSearchPath(later.path());
    EXPECT_EQ(lookUp("k"), "package");
}

TEST_F(LanguageManagerTest, ChangLanguageKeepsTheTable) {
    dir_.write(kFile, R"(<r><string key="k" value="v"/></r>)");
    EXPECT_TRUE(LanguageManager::getInstance()->changLanguage());
    EXPECT_EQ(lookUp("k"), "v");
}

TEST_F(LanguageManagerTest, TableCodesAndFiles) {
    const std::vector<std::string> expected = {"zh-CN", "en", "de", "fr", "es",   "it",
                                               "pt-BR", "ru", "ja", "ko", "zh-TW"};
    EXPECT_EQ(LanguageManager::tableCodes(), expected);
    EXPECT_EQ(LanguageManager::tableFile("zh-CN"), kFile);
    EXPECT_EQ(LanguageManager::tableFile("pt-BR"), "localLanguage/projectLocalString_ptbr.xml");
    EXPECT_EQ(LanguageManager::tableFile("zh-TW"), "localLanguage/projectLocalString_zhtw.xml");
    // Codes must match exactly: neither another case ("EN"), a longer form ("en-US") nor a bare
    // prefix ("pt") finds a table.
    for (const char* unknown : {"", "EN", "en-US", "pt", "zh", "xx"}) {
        EXPECT_EQ(LanguageManager::tableFile(unknown), "") << unknown;
    }
}

TEST_F(LanguageManagerTest, SwitchesTablesAndKeepsEarlierTextsValid) {
    dir_.write(kFile, R"(<r><string key="k" value="中文"/><string key="only_zh" value="z"/></r>)");
    // This table carries its own "key_not_found" entry, whose value replaces the built-in
    // not-found text while English is in use.
    dir_.write(LanguageManager::tableFile("en"),
               R"(<r><string key="k" value="English"/><string key="key_not_found" value="No text"/></r>)");
    dir_.write(LanguageManager::tableFile("de"), R"(<r><string key="k" value="Deutsch"/></r>)");
    LanguageManager* lm = LanguageManager::getInstance();
    EXPECT_EQ(lm->currentLanguage(), "zh-CN");
    const char* zh = lm->getLocalStringByKey("k");
    const char* zhMissing = lm->getLocalStringByKey("nothing");

    ASSERT_TRUE(lm->useLanguage("en"));
    EXPECT_EQ(lm->currentLanguage(), "en");
    EXPECT_EQ(lm->getLanguagePath(), LanguageManager::tableFile("en"));
    const char* en = lm->getLocalStringByKey("k");
    EXPECT_STREQ(en, "English");
    EXPECT_STREQ(lm->getLocalStringByKey("only_zh"), "No text");  // no fallback to zh-CN
    EXPECT_STREQ(lm->getLocalStringByKey(nullptr), "No text");

    ASSERT_TRUE(lm->useLanguage("de"));
    EXPECT_STREQ(lm->getLocalStringByKey("k"), "Deutsch");
    // The English "No text" must not linger here: with no such entry in the German table, the
    // built-in text returns.
    EXPECT_EQ(lookUp("nothing"), kNotFound);  // a table without its own not-found text

    // Switching back reads nothing again: a changed file is not seen, and the
    // texts handed out before are the same, still valid pointers.
    dir_.write(LanguageManager::tableFile("en"), R"(<r><string key="k" value="changed"/></r>)");
    ASSERT_TRUE(lm->useLanguage("en"));
    // An address comparison again, so reloading the table into new storage would fail even if the
    // text were equal.
    EXPECT_EQ(lm->getLocalStringByKey("k"), en);
    ASSERT_TRUE(lm->useLanguage("zh-CN"));
    EXPECT_EQ(lm->getLocalStringByKey("k"), zh);
    EXPECT_EQ(lm->getLanguagePath(), kFile);
    // These pointers were taken before several switches; reading them now shows that leaving a
    // table does not free its texts.
    EXPECT_STREQ(zh, "中文");
    EXPECT_STREQ(en, "English");
    EXPECT_EQ(std::string(zhMissing), kNotFound);
}

TEST_F(LanguageManagerTest, RefusedSwitchKeepsTheTableInUse) {
    dir_.write(kFile, R"(<r><string key="k" value="中文"/></r>)");
    dir_.write(LanguageManager::tableFile("fr"), R"(<r><string key="k" value="Fran)");
    dir_.write(LanguageManager::tableFile("es"), R"(<r><other key="k" value="v"/></r>)");
    dir_.write(LanguageManager::tableFile("it"), R"(<r><string key="k" value="Italiano"/></r>)");
    LanguageManager* lm = LanguageManager::getInstance();
    // Starts from "it" and not the default, so a refused switch that fell back to zh-CN would be
    // noticed.
    ASSERT_TRUE(lm->useLanguage("it"));
    struct Case {
        const char* code;
        const char* why;
    };
    const Case cases[] = {
        {"xx", "not a table code"}, {"", "empty code"}, {"IT", "codes are exact"},
        {"ja", "no file"},          {"fr", "not XML"},  {"es", "no entry"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(lm->useLanguage(c.code)) << c.why;
        EXPECT_EQ(lm->currentLanguage(), "it") << c.why;
        EXPECT_EQ(lookUp("k"), "Italiano") << c.why;
        EXPECT_EQ(lm->getLanguagePath(), LanguageManager::tableFile("it")) << c.why;
    }
    // A file that appears later is read on the next attempt.
    dir_.write(LanguageManager::tableFile("ja"), R"(<r><string key="k" value="日本語"/></r>)");
    // "ja" was refused in the loop for want of a file, so success here shows that a failed attempt
    // is not remembered.
    EXPECT_TRUE(lm->useLanguage("ja"));
    EXPECT_EQ(lookUp("k"), "日本語");
}

}  // namespace
