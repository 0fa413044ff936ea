// The package's localisation file must hold every key the launcher looks up:
// a missing one shows the not-found text on screen instead of a label.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "Classes/Data/LanguageManager.h"
#include "engine/core/FileUtils.h"
#include "tests/classes_shell/LocalisedKeyScanner.h"
#include "tests/support/FileText.h"

namespace {

namespace fs = std::filesystem;

TEST(LocalisedKeyScanner, FindsLookUpsAndKeyTables) {
    // The last four statements are decoys. kBackgroundKey has "key" in its name but no word such
    // as "label" or "caption" before it, "homeLayer" and the log format are not key-like, and
    // module is not named as a key. "unload" and "set_tv" are found only because their rows also
    // hold a .png name.
    const std::string source = R"(
        label->setString(lm->getLocalStringByKey("logo_title"));
        lm->getLocalStringByKey( "spaced_call" );
        tile->setProgressLabel(localText("install"));
        static const char* const kLabelKeys[] = {"pack_up", "setting",
                                                 "more_application"};
        const char* captionKey = "wifi_setting";
        const Entry kEntries[] = {
            {"main_icon_delete.png", "unload", Color3B(51, 176, 255)},
            {"main_icon_live.png", "set_tv", Color3B(250, 121, 43)},
        };
        static constexpr const char* kBackgroundKey = "main_bg_image_normal_tag";
        setName("homeLayer");
        std::string module = "wifi";
        LUMO_LOGD("MainLayer::enterArrowOper line = %d", 42);
    )";
    std::set<std::string> expected = {"logo_title",       "spaced_call",  "install", "pack_up", "setting",
                                      "more_application", "wifi_setting", "unload",  "set_tv"};
    // Comparing whole sets catches both a missed key and a decoy wrongly taken for one.
    EXPECT_EQ(findLocalisedKeys(source), expected);
}

class PackageLocalisation : public ::testing::Test {
protected:
    // Searches only the source tree's Resources folder, so the tests read the real language files.
    // Dropping the instance forces a fresh load from there and returns the manager to its default
    // language, whatever an earlier test selected.
    void SetUp() override {
        savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({std::string(LUMO_SOURCE_DIR) + "/Resources"});
        LanguageManager::destroyInstance();
    }
    void TearDown() override {
        LanguageManager::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }
    std::vector<std::string> savedPaths_;
};

TEST_F(PackageLocalisation, EveryLookedUpKeyIsInTheFile) {
    const fs::path classes = fs::path(LUMO_SOURCE_DIR) / "Classes";
    LanguageManager* strings = LanguageManager::getInstance();
    // Stops here when nothing loaded; otherwise each key found below would be reported as missing
    // and hide the real cause.
    ASSERT_GT(strings->getStringCount(), 0u) << "the package's localisation file did not load";

    size_t keysSeen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(classes)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        for (const std::string& key : findLocalisedKeys(readFile(entry.path()))) {
            // Counts finds per source file, so a key used in two files adds two. Only zero
            // matters, as the check after the loop shows.
            ++keysSeen;
            // Compares characters, so an entry whose value happens to equal the not-found text
            // would be reported as missing too.
            EXPECT_STRNE(strings->getLocalStringByKey(key.c_str()), LanguageManager::kNotFoundText)
                << "key \"" << key << "\" used in " << entry.path().lexically_relative(classes) << " is missing from "
                << LanguageManager::kLanguageFile;
        }
    }
    EXPECT_GT(keysSeen, 0u) << "no look-up found: the scanner no longer matches the sources";
}

TEST_F(PackageLocalisation, NoEntryIsLostOrEmpty) {
    // Every entry must load: a repeated key would silently replace another
    // text, and an entry without a value would be skipped.
    const std::string text = readFile(fs::path(LUMO_SOURCE_DIR) / "Resources" / LanguageManager::kLanguageFile);
    size_t entries = 0;
    // Counts in the raw text, independently of the XML parser. The trailing blank keeps out longer
    // tag names and closing tags. With three entries of which two share a key, this gives 3 while
    // the table holds 2, and the test fails. An entry inside an XML comment is counted here as
    // well.
    for (size_t at = text.find("<string "); at != std::string::npos; at = text.find("<string ", at + 1)) {
        ++entries;
    }
    EXPECT_EQ(LanguageManager::getInstance()->getStringCount(), entries);
}

// ---------------------------------------------------------------- every language

// The keys of one language file, read straight from its XML (not through
// LanguageManager, so a key that the manager would drop still shows), with
// how often each occurs.
struct FileKeys {
    // True only when the whole file was read. On failure the maps may hold just the entries before
    // the bad one, so callers check this first.
    bool parsed = false;
    std::string error;
    // Kept apart from the values because a map of values alone would hide repeats: a key listed
    // twice has count 2 here but a single value, the last.
    std::map<std::string, int> counts;
    std::map<std::string, std::string> values;
};

// Stricter than the manager on purpose of comparison: an element with another name, or without a
// key or value, ends the read with an error, where the manager would read or skip it.
FileKeys readKeys(const fs::path& path) {
    FileKeys keys;
    const std::string text = readFile(path);
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    // Emptiness is tested first, so an empty text gets its own message and is never handed to the
    // parser.
    if (text.empty() || doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        keys.error = text.empty() ? "missing or empty" : doc.ErrorStr();
        return keys;
    }
    // Passes over the declaration and comments; a document with nothing else has no root and gives
    // null.
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    if (!root) {
        keys.error = "no root element";
        return keys;
    }
    keys.parsed = true;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* key = e->Attribute("key");
        const char* value = e->Attribute("value");
        if (std::string(e->Name()) != "string" || !key || !value) {
            keys.error =
                std::string("an entry that is not <string key=... value=...>: line ") + std::to_string(e->GetLineNum());
            keys.parsed = false;
            return keys;
        }
        ++keys.counts[key];
        keys.values[key] = value;
    }
    return keys;
}

// Expects a code from tableCodes() or the default one, since tableFile gives an empty name for
// others.
fs::path tablePath(const std::string& code) {
    return fs::path(LUMO_SOURCE_DIR) / "Resources" / LanguageManager::tableFile(code);
}

// Compares in both directions, so a missing key and an extra key are each named in the failure.
TEST_F(PackageLocalisation, EveryLanguageFileHasExactlyTheKeysOfTheZhCnFile) {
    const FileKeys zh = readKeys(tablePath(LanguageManager::kDefaultLanguage));
    ASSERT_TRUE(zh.parsed) << zh.error;
    ASSERT_FALSE(zh.counts.empty());
    // The list includes zh-CN itself, which is how repeated keys in the reference file are caught.
    for (const std::string& code : LanguageManager::tableCodes()) {
        SCOPED_TRACE(LanguageManager::tableFile(code));
        const FileKeys file = readKeys(tablePath(code));
        ASSERT_TRUE(file.parsed) << file.error;
        for (const auto& [key, count] : zh.counts) {
            EXPECT_EQ(file.counts.count(key), 1u) << "misses the key \"" << key << "\"";
        }
        for (const auto& [key, count] : file.counts) {
            EXPECT_EQ(zh.counts.count(key), 1u) << "has the key \"" << key << "\" that zh-CN lacks";
            EXPECT_EQ(count, 1) << "repeats the key \"" << key << "\"";
        }
        // The manager reads the same table: nothing skipped or merged.
        LanguageManager* manager = LanguageManager::getInstance();
        ASSERT_TRUE(manager->useLanguage(code));
        // Both numbers count distinct keys, so a repeat does not show here; the count check above
        // finds it. A difference means the manager dropped an entry that the XML holds.
        EXPECT_EQ(manager->getStringCount(), file.counts.size());
    }
}

TEST_F(PackageLocalisation, EveryFileInTheFolderIsAListedTable) {
    std::set<std::string> listed;
    for (const std::string& code : LanguageManager::tableCodes()) {
        listed.insert(fs::path(LanguageManager::tableFile(code)).filename().string());
    }
    // The tables are expected side by side in one folder, so the default table's parent stands for
    // all of them and bare file names suffice. A stray copy or subfolder in it fails the test.
    const fs::path folder = tablePath(LanguageManager::kDefaultLanguage).parent_path();
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(listed.count(entry.path().filename().string()), 1u)
            << entry.path().filename() << " is not a table LanguageManager can choose";
    }
}

// The "{name}" placeholders of a text.
std::set<std::string> placeholders(const std::string& text) {
    // A set, so order and repetition do not count and a translation may rearrange its text: "{day}
    // {month}" and "{month} {day}" both give the same two names, braces included.
    std::set<std::string> names;
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        // With no closing brace after this point, no later opening brace can have one either.
        if (close == std::string::npos) break;
        names.insert(text.substr(open, close - open + 1));
    }
    return names;
}

// A translated text keeps the zh-CN text's placeholders, or the value the
// launcher puts in would be lost (the date picks its own, checked below).
TEST_F(PackageLocalisation, TextsKeepTheZhCnPlaceholders) {
    const FileKeys zh = readKeys(tablePath(LanguageManager::kDefaultLanguage));
    ASSERT_TRUE(zh.parsed) << zh.error;
    for (const std::string& code : LanguageManager::tableCodes()) {
        SCOPED_TRACE(code);
        const FileKeys file = readKeys(tablePath(code));
        ASSERT_TRUE(file.parsed) << file.error;
        for (const auto& [key, value] : file.values) {
            // Keys that zh-CN lacks are skipped because at() would throw on them; the test of
            // equal key sets reports those.
            if (key == "date_format" || !zh.values.count(key)) continue;
            EXPECT_EQ(placeholders(value), placeholders(zh.values.at(key))) << key << ": " << value;
        }
    }
}

TEST_F(PackageLocalisation, FormatKeysHaveTheirPlaceholders) {
    for (const std::string& code : LanguageManager::tableCodes()) {
        SCOPED_TRACE(code);
        const FileKeys file = readKeys(tablePath(code));
        ASSERT_TRUE(file.parsed) << file.error;
        // A missing entry becomes an empty text, which then fails both placeholder checks instead
        // of throwing.
        const std::string date = file.values.count("date_format") ? file.values.at("date_format") : "";
        EXPECT_NE(date.find("{day}"), std::string::npos) << date;
        // Either form of the month will do, so a language can choose between {month} and {mon}.
        EXPECT_TRUE(date.find("{month}") != std::string::npos || date.find("{mon}") != std::string::npos) << date;
        for (int month = 1; month <= 12; ++month) {
            const std::string key = "month_short_" + std::to_string(month);
            // Fails only for an entry that is present but empty; an absent one is left to the key
            // comparison. Testing count first also keeps at() from throwing.
            EXPECT_FALSE(file.values.count(key) && file.values.at(key).empty()) << key;
        }
        for (const char* key : {"clock_am", "clock_pm", LanguageManager::kNotFoundKey}) {
            EXPECT_FALSE(file.values.count(key) && file.values.at(key).empty()) << key;
        }
    }
}

}  // namespace
