// The package's localisation file must hold every key the launcher looks up:
// a missing one shows the not-found text on screen instead of a label.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Data/LanguageManager.h"
#include "LocalisedKeyScanner.h"
#include "engine/core/FileUtils.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(LocalisedKeyScanner, FindsLookUpsAndKeyTables) {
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
    std::set<std::string> expected = {"logo_title", "spaced_call", "install", "pack_up", "setting",
                                      "more_application", "wifi_setting", "unload", "set_tv"};
    EXPECT_EQ(findLocalisedKeys(source), expected);
}

class PackageLocalisation : public ::testing::Test {
protected:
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
    ASSERT_GT(strings->getStringCount(), 0u) << "the package's localisation file did not load";

    size_t keysSeen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(classes)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        for (const std::string& key : findLocalisedKeys(readFile(entry.path()))) {
            ++keysSeen;
            EXPECT_STRNE(strings->getLocalStringByKey(key.c_str()), LanguageManager::kNotFoundText)
                << "key \"" << key << "\" used in " << entry.path().lexically_relative(classes)
                << " is missing from " << LanguageManager::kLanguageFile;
        }
    }
    EXPECT_GT(keysSeen, 0u) << "no look-up found: the scanner no longer matches the sources";
}

TEST_F(PackageLocalisation, NoEntryIsLostOrEmpty) {
    // Every entry must load: a repeated key would silently replace another
    // text, and an entry without a value would be skipped.
    const std::string text = readFile(fs::path(LUMO_SOURCE_DIR) / "Resources" /
                                      LanguageManager::kLanguageFile);
    size_t entries = 0;
    for (size_t at = text.find("<string "); at != std::string::npos;
         at = text.find("<string ", at + 1)) {
        ++entries;
    }
    EXPECT_EQ(LanguageManager::getInstance()->getStringCount(), entries);
}

}  // namespace
