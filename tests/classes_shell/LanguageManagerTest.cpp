#include "Data/LanguageManager.h"

#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "engine/core/FileUtils.h"

namespace {

const char* const kFile = LanguageManager::kLanguageFile;
const std::string kNotFound = LanguageManager::kNotFoundText;

class LanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({dir_.path()});
        LanguageManager::destroyInstance();
    }
    void TearDown() override {
        LanguageManager::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }
    std::string lookUp(const char* key) {
        return LanguageManager::getInstance()->getLocalStringByKey(key);
    }

    TempDir dir_;
    std::vector<std::string> savedPaths_;
};

TEST_F(LanguageManagerTest, ReadsEntriesByTheFileRules) {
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
    struct Case { const char* key; std::string expected; };
    const Case cases[] = {
        {"title", "second"},                 // the last entry wins
        {"Title", "upper case key"},         // keys are exact: case matters
        {"TITLE", kNotFound},
        {"title ", kNotFound},
        {"spaced", "  two spaces  "},        // whitespace kept
        {"amp", "A & B <C> 中"},             // entities expanded
        {"novalue", kNotFound},              // an incomplete entry is skipped
        {"sibling", "read too"},             // any element after the first entry
        {"chinese", "设置"},
        {"empty", ""},
        {"", kNotFound},
        {nullptr, kNotFound},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lookUp(c.key), c.expected) << (c.key ? c.key : "(null)");
    }
    EXPECT_EQ(LanguageManager::getInstance()->getLanguagePath(), kFile);
}

TEST_F(LanguageManagerTest, ReadsOnlyOnce) {
    dir_.write(kFile, R"(<r><string key="k" value="old"/></r>)");
    LanguageManager* first = LanguageManager::getInstance();
    const char* old = first->getLocalStringByKey("k");
    dir_.write(kFile, R"(<r><string key="k" value="new"/><string key="n" value="x"/></r>)");

    EXPECT_EQ(LanguageManager::getInstance(), first);
    EXPECT_STREQ(lookUp("k").c_str(), "old");
    EXPECT_EQ(lookUp("n"), kNotFound);
    EXPECT_EQ(first->getLocalStringByKey("k"), old);   // the same, still valid text
}

TEST_F(LanguageManagerTest, UnusableFileGivesEmptyTable) {
    struct Case { const char* name; const char* text; };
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
        LanguageManager::destroyInstance();
        std::filesystem::remove_all(std::filesystem::path(dir_.path()) / "localLanguage");
        if (c.text) {
            dir_.write(kFile, c.text);
        }
        EXPECT_EQ(lookUp("k"), kNotFound);
        EXPECT_EQ(LanguageManager::getInstance()->getStringCount(), 0u);
    }
}

TEST_F(LanguageManagerTest, PackageCopyWinsOverLaterSearchPath) {
    TempDir later;
    dir_.write(kFile, R"(<r><string key="k" value="package"/></r>)");
    later.write(kFile, R"(<r><string key="k" value="files dir"/></r>)");
    engine::FileUtils::getInstance()->addSearchPath(later.path());
    EXPECT_EQ(lookUp("k"), "package");
}

TEST_F(LanguageManagerTest, ChangLanguageKeepsTheTable) {
    dir_.write(kFile, R"(<r><string key="k" value="v"/></r>)");
    EXPECT_TRUE(LanguageManager::getInstance()->changLanguage());
    EXPECT_EQ(lookUp("k"), "v");
}

}  // namespace
