/*
 * Tests file lookup, reading and writing against a temporary directory tree. Lookup tries the
 * search paths in order, and names that come from outside must not lead out of them. Writes must
 * replace a file whole, follow links to the real target, refuse what is not a regular file and
 * leave no temporary files behind. FileUtils is one shared instance, so the fixture saves its
 * search paths and puts them back after each test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/FileUtils.h"
#include "tests/engine_core/TempDir.h"

using engine::FileUtils;

namespace {

// Two search directories, "first" and "second", with a file of the same name
// in each, one only in the second, and a secret one level above both.
class FileUtilsTest : public ::testing::Test {
protected:
    // The paths are saved before anything changes them. setSearchPaths drops whatever was listed,
    // so lookups see these two directories, with first_ ahead of second_.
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

    // The flag puts the path in front. As second_ is already listed it moves instead of appearing
    // twice, and both.txt now resolves to the other copy.
    files()->addSearchPath(second_, true);
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{second_, first_}));
    EXPECT_EQ(files()->fullPathForFilename("both.txt"), second_ + "/both.txt");

    files()->addSearchPath(first_);  // already listed: no second entry
    files()->addSearchPath("");
    EXPECT_EQ(files()->getSearchPaths().size(), 2u);
}

TEST_F(FileUtilsTest, OutsideNamesStayInsideTheSearchPaths) {
    // The secret file really exists, so a refused name was refused for its form and not because
    // nothing was found there.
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
    // The name with a zero byte is built with its length, 8 + 1 + 13 = 22; without it the string
    // would end at "both.txt", which exists, and the case would test nothing. The two checks agree
    // here because the accepted names also exist; a well-formed name of a missing file would still
    // resolve to nothing.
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
    // The length 9 is given because the fifth byte is zero; a read that treated the content as a C
    // string would return four bytes.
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
    // An empty file gives an empty string, unlike a missing file or a directory, which give no
    // value; callers can tell them apart.
    EXPECT_EQ(files()->getStringFromFile("empty.txt"), "");
}

TEST_F(FileUtilsTest, WriteReplacesWholeAndLeavesNoTemporaryFile) {
    const std::string target = first_ + "/out.json";
    ASSERT_TRUE(files()->writeStringToFile("old", target));
    ASSERT_TRUE(files()->writeStringToFile(std::string(100000, 'n'), target));
    EXPECT_EQ(readWholeFile(target), std::string(100000, 'n'));
    // A temporary file left in the directory would make the count three.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(first_)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2) << "both.txt and out.json only";

    // Writing does not create missing parent directories; createDirectory does, several levels at
    // once.
    EXPECT_FALSE(files()->writeStringToFile("x", dir.path() + "/no/such/dir/out.json"));
    EXPECT_TRUE(files()->createDirectory(dir.path() + "/made/deep"));
    EXPECT_TRUE(files()->writeStringToFile("x", dir.path() + "/made/deep/out.json"));
    EXPECT_TRUE(files()->removeFile(dir.path() + "/made/deep/out.json"));
    // The second removal finds nothing and reports false.
    EXPECT_FALSE(files()->removeFile(dir.path() + "/made/deep/out.json"));
}

TEST_F(FileUtilsTest, WriteThroughALinkReplacesTheTargetNotTheLink) {
    const std::string target = dir.write("real/target.json", "old");
    const std::string link = first_ + "/link.json";
    const std::string chain = first_ + "/chain.json";
    // From res/first two steps up lead to the temporary root, so the link reaches
    // real/target.json. Resolved against the working directory it would point elsewhere. The write
    // goes through two links, chain to link to target, and both must still be links afterwards.
    std::filesystem::create_symlink("../../real/target.json", link);  // relative to the link's folder
    std::filesystem::create_symlink(link, chain);
    ASSERT_TRUE(files()->writeStringToFile("new", chain));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_symlink(chain));
    EXPECT_EQ(readWholeFile(target), "new");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "/real")) {
        EXPECT_EQ(entry.path().filename(), "target.json") << "a temporary file was left beside the target";
    }
    // A link to a file not there yet makes it.
    std::filesystem::create_symlink(dir.path() + "/real/fresh.json", first_ + "/dangling.json");
    ASSERT_TRUE(files()->writeStringToFile("fresh", first_ + "/dangling.json"));
    EXPECT_EQ(readWholeFile(dir.path() + "/real/fresh.json"), "fresh");
}

TEST_F(FileUtilsTest, WriteRefusesToReplaceWhatIsNotAFile) {
    std::filesystem::create_directories(first_ + "/folder");
    EXPECT_FALSE(files()->writeStringToFile("x", first_ + "/folder"));
    EXPECT_TRUE(std::filesystem::is_directory(first_ + "/folder"));
    // A special file (a pipe here; a device such as /dev/full the same),
    // named or behind a link: never replaced by a regular file.
    const std::string pipe = first_ + "/pipe";
    // Nothing reads from this pipe, so an ordinary blocking open for writing would hang the test;
    // the write has to refuse by file type before that.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink(pipe, first_ + "/to-pipe");
    EXPECT_FALSE(files()->writeStringToFile("x", pipe));
    EXPECT_FALSE(files()->writeStringToFile("x", first_ + "/to-pipe"));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    // A loop of links goes nowhere.
    std::filesystem::create_symlink(first_ + "/loop-b", first_ + "/loop-a");
    // The two links name each other, so following them must stop by itself and fail, leaving the
    // links as they were.
    std::filesystem::create_symlink(first_ + "/loop-a", first_ + "/loop-b");
    EXPECT_FALSE(files()->writeStringToFile("x", first_ + "/loop-a"));
    EXPECT_TRUE(std::filesystem::is_symlink(first_ + "/loop-a"));
}

TEST_F(FileUtilsTest, StaleTemporariesOfDeadWritersAreRemoved) {
    const std::string target = first_ + "/state.json";
    // Temporary names are the target plus ".tmp", a process id, a dot and a number. This id is far
    // above what Linux hands out, so its writer counts as dead.
    dir.write("res/first/state.json.tmp999999999.3", "dead writer");
    const std::string live = target + ".tmp" + std::to_string(::getpid()) + ".0";
    dir.write("res/first/state.json.tmp" + std::to_string(::getpid()) + ".0", "a writer still running");
    dir.write("res/first/state.json.tmpfoo", "not one of ours");
    // Just one goes: the second name carries this running process's id, and "tmpfoo" has no id to
    // look up.
    EXPECT_EQ(files()->removeStaleTemporaries(target), 1);
    // A temporary name already taken (an earlier process had this id) is
    // passed over, not shared.
    const std::string ownPrefix = "res/first/state.json.tmp" + std::to_string(::getpid()) + ".";
    // With .0 from above, numbers 0 to 20 under this process's id are now taken, so the write must
    // move on to a free number and leave the content of the others untouched.
    for (int n = 1; n <= 20; ++n) dir.write(ownPrefix + std::to_string(n), "taken");
    ASSERT_TRUE(files()->writeStringToFile("mine", target));
    EXPECT_EQ(readWholeFile(target), "mine");
    EXPECT_EQ(readWholeFile(live), "a writer still running");
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(readWholeFile(dir.path() + "/" + ownPrefix + std::to_string(n)), "taken");
    EXPECT_FALSE(std::filesystem::exists(target + ".tmp999999999.3"));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(target + ".tmpfoo"));
}

}  // namespace
