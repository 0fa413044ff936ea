#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/core/FileUtils.h"

using engine::FileUtils;

namespace {

// Two search directories, "first" and "second", with a file of the same name
// in each, one only in the second, and a secret one level above both.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = files()->getSearchPaths();
        first_ = dir.path() + "/res/first";
        second_ = dir.path() + "/res/second";
        dir.write("res/first/both.txt", "from first");
        dir.write("res/second/both.txt", "from second");
        dir.write("res/second/sub/only.txt", "only in second");
        dir.write("res/secret.txt", "outside");
        files()->setSearchPaths({first_});
        files()->addSearchPath(second_);
    }
    void TearDown() override { files()->setSearchPaths(saved_); }
    static FileUtils* files() { return FileUtils::getInstance(); }

    TempDir dir;
    std::string first_, second_;

private:
    std::vector<std::string> saved_;
};

TEST_F(FileUtilsTest, BareNameResolvesInSearchOrder) {
    EXPECT_EQ(files()->fullPathForFilename("both.txt"), first_ + "/both.txt");
    EXPECT_EQ(files()->fullPathForFilename("sub/only.txt"), second_ + "/sub/only.txt");
    EXPECT_EQ(files()->fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(files()->fullPathForFilename("sub"), "") << "a directory is not a file";

    files()->addSearchPath(second_, true);
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{second_, first_}));
    EXPECT_EQ(files()->fullPathForFilename("both.txt"), second_ + "/both.txt");

    files()->addSearchPath(first_);   // already listed: no second entry
    files()->addSearchPath("");
    EXPECT_EQ(files()->getSearchPaths().size(), 2u);
}

TEST_F(FileUtilsTest, OutsideNamesStayInsideTheSearchPaths) {
    const std::string secret = dir.path() + "/res/secret.txt";
    const struct {
        std::string name;
        bool resolves;
    } cases[] = {
        {"../secret.txt", false},
        {"sub/../../secret.txt", false},
        {"..", false},
        {secret, false},
        {"/etc/passwd", false},
        {"", false},
        {std::string("both.txt\0../secret.txt", 22), false},
        {"sub/only.txt", true},
        {"./both.txt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!files()->fullPathForResourceName(c.name).empty(), c.resolves);
        EXPECT_EQ(FileUtils::isSafeRelativeName(c.name), c.resolves);
    }
    // Trusted callers may still name an existing file by absolute path.
    EXPECT_EQ(files()->fullPathForFilename(secret), secret);
    EXPECT_EQ(files()->fullPathForFilename(dir.path() + "/res/nope.txt"), "");
}

TEST_F(FileUtilsTest, ExistenceAndWholeFileRead) {
    const std::string binary("\x89PNG\0\r\n\x1a\n", 9);
    dir.write("res/first/blob.bin", binary);
    EXPECT_TRUE(files()->isFileExist("blob.bin"));
    EXPECT_FALSE(files()->isFileExist("nope.bin"));
    EXPECT_TRUE(files()->isDirectoryExist(first_));
    EXPECT_EQ(files()->getStringFromFile("blob.bin"), binary);
    EXPECT_EQ(files()->getStringFromFile("both.txt"), "from first");
    EXPECT_EQ(files()->getStringFromFile("nope.bin"), std::nullopt);
    EXPECT_EQ(files()->getStringFromFile(first_), std::nullopt) << "a directory reads as nothing";
    dir.write("res/first/empty.txt", "");
    EXPECT_EQ(files()->getStringFromFile("empty.txt"), "");
}

TEST_F(FileUtilsTest, WriteReplacesWholeAndLeavesNoTemporaryFile) {
    const std::string target = first_ + "/out.json";
    ASSERT_TRUE(files()->writeStringToFile("old", target));
    ASSERT_TRUE(files()->writeStringToFile(std::string(100000, 'n'), target));
    EXPECT_EQ(readWholeFile(target), std::string(100000, 'n'));
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(first_)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2) << "both.txt and out.json only";

    EXPECT_FALSE(files()->writeStringToFile("x", dir.path() + "/no/such/dir/out.json"));
    EXPECT_TRUE(files()->createDirectory(dir.path() + "/made/deep"));
    EXPECT_TRUE(files()->writeStringToFile("x", dir.path() + "/made/deep/out.json"));
    EXPECT_TRUE(files()->removeFile(dir.path() + "/made/deep/out.json"));
    EXPECT_FALSE(files()->removeFile(dir.path() + "/made/deep/out.json"));
}

}  // namespace
