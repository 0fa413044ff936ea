/*
 * Checks a key/value settings store backed by an SQLite file: what survives a reopen, how text and
 * integers convert into each other, and what becomes of a file that is damaged, locked or unable
 * to grow. The fixture gives a test its own temporary directory, so path() names a file that does
 * not exist until the test makes it. Tests write through one store, close it, and open the same
 * path again to see what reached the disk. Two tests fork, because a kill and a file size limit
 * act on a whole process; the child reports through a pipe or its exit code.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/StoredSettings.h"
#include "tests/engine_core/LogCapture.h"
#include "tests/engine_core/TempDir.h"

using engine::StoredSettings;

namespace {

class StoredSettingsTest : public ::testing::Test {
protected:
    // Outlives the stores declared inside a test body, so their files are closed before the
    // directory is deleted.
    TempDir dir;
    std::string path() const { return dir.file("settings.db"); }
};

TEST_F(StoredSettingsTest, ValuesSurviveCloseAndReopen) {
    {
        // This scope destroys the first store before the second one opens, so the reads below come
        // from the file and not from memory.
        StoredSettings settings;
        ASSERT_TRUE(settings.open(path()));
        EXPECT_EQ(settings.getFilePath(), path());
        settings.setStringForKey("main_bg_image_normal_tag", "wallpaper/abc.jpg");
        settings.setIntegerForKey("update.dialog.versioncode", 42);
        // Written and then removed in the same session: the reopened store must show the removal
        // too, not bring back "x".
        settings.setStringForKey("gone", "x");
        settings.removeKey("gone");
        settings.setStringForKey("text", "first");
        settings.setStringForKey("text", "second");  // overwrite keeps one row
    }
    StoredSettings settings;
    ASSERT_TRUE(settings.open(path()));
    EXPECT_EQ(settings.getStringForKey("main_bg_image_normal_tag", "bg.jpg"), "wallpaper/abc.jpg");
    EXPECT_EQ(settings.getIntegerForKey("update.dialog.versioncode", -1), 42);
    EXPECT_EQ(settings.getStringForKey("text"), "second");
    EXPECT_FALSE(settings.hasKey("gone"));
    EXPECT_EQ(settings.getStringForKey("gone", "default"), "default");
    EXPECT_EQ(settings.getIntegerForKey("missing", -1), -1);
}

// Takes one object through memory, file, memory and file again. The 7 set before open() never
// reaches the file, and the 8 set while it is open is out of reach after close() until the file is
// opened again.
TEST_F(StoredSettingsTest, UnopenedOrClosedStoreLivesInMemoryOnly) {
    StoredSettings settings;
    EXPECT_EQ(settings.getFilePath(), "");
    settings.setIntegerForKey("k", 7);
    EXPECT_EQ(settings.getIntegerForKey("k"), 7);

    ASSERT_TRUE(settings.open(path()));
    EXPECT_FALSE(settings.hasKey("k")) << "memory values are not carried into a file";
    settings.setIntegerForKey("k", 8);
    settings.close();
    EXPECT_EQ(settings.getFilePath(), "");
    EXPECT_FALSE(settings.hasKey("k"));
    ASSERT_TRUE(settings.open(path()));
    EXPECT_EQ(settings.getIntegerForKey("k"), 8);
}

TEST_F(StoredSettingsTest, IntegersAndStringsUnderTheSameKey) {
    StoredSettings settings;
    // One row per conversion. setAsText chooses whether text or number is written; the other field
    // is then ignored.
    struct Case {
        const char* what;
        bool setAsText;
        std::string text;
        int number;
        std::string expectText;
        int expectNumber;  // read with default -1
    };
    // A text that is not wholly an int still reads back unchanged as a string, while the integer
    // read gives the caller's default: "12abc" yields -1, not 12, and 99999999999 yields -1
    // because it exceeds 2147483647. The NUL row passes the length 3, since building the string
    // from the literal alone would stop after "a".
    const Case cases[] = {
        {"integer reads as its decimal text", false, "", -12, "-12", -12},
        {"numeric text reads as the number", true, "250", 0, "250", 250},
        {"other text reads as the default", true, "bg.jpg", 0, "bg.jpg", -1},
        {"trailing junk is not a number", true, "12abc", 0, "12abc", -1},
        {"empty text is not a number", true, "", 0, "", -1},
        {"text beyond int range is not a number", true, "99999999999", 0, "99999999999", -1},
        {"text with an inner NUL is kept whole", true, std::string("a\0b", 3), 0, std::string("a\0b", 3), -1},
    };
    // The rows share one store and one key without a reset, so each write after the first also has
    // to replace the previous value, including a text over an integer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setAsText) {
            settings.setStringForKey("key", c.text);
        } else {
            settings.setIntegerForKey("key", c.number);
        }
        EXPECT_EQ(settings.getStringForKey("key", "default"), c.expectText);
        EXPECT_EQ(settings.getIntegerForKey("key", -1), c.expectNumber);
    }
}

// A child process writes keys one transaction at a time and reports each
// committed key through a pipe; the parent kills it mid-stream and checks
// that every reported key is in the file.
TEST_F(StoredSettingsTest, KilledWriterLosesNoCommittedValue) {
    {
        // Closed before the fork, because an SQLite connection must not be carried into a child
        // process. The value also shows that data from an earlier session outlasts the kill.
        StoredSettings seed;
        ASSERT_TRUE(seed.open(path()));
        seed.setStringForKey("earlier", "kept");
    }
    // Made before the fork so that both processes hold it. Each side then closes the end it does
    // not use.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        StoredSettings settings;
        // _exit skips destructors and the test framework's cleanup. A normal exit path in the
        // child could delete the temporary directory that the parent still needs. Codes 2 and 3
        // count as exits, so the WIFSIGNALED check below reports them.
        if (!settings.open(path())) ::_exit(2);
        // The bound is far above the 300 keys the parent waits for, so the child is still writing
        // when the kill arrives.
        for (int i = 0; i < 1000000; ++i) {
            settings.setIntegerForKey("k" + std::to_string(i), i);
            settings.setIntegerForKey("counter", i);
            // Sent only after both setters have returned, so a number seen by the parent stands
            // for a key and a counter that were already stored.
            if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(3);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    // Stays -1 if the child reports nothing. The parent closed its own write end above; otherwise
    // the drain loop below would never see end of file and would block once the child is dead.
    int last = -1;
    int value = 0;
    while (last < 300 && ::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
        last = value;
    }
    ::kill(child, SIGKILL);
    // Drain what was reported before the kill landed.
    while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that ended by itself, through a failed open, a failed pipe write or the end of its
    // loop, would not have tested an interrupted writer.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer must have been killed mid-run";
    ASSERT_GE(last, 300);

    StoredSettings settings;
    ASSERT_TRUE(settings.open(path()));
    EXPECT_EQ(settings.getStringForKey("earlier"), "kept");
    // At least, not exactly: the kill can land after the counter is stored but before it is
    // reported. With 350 as the last report, the file may already hold 351.
    EXPECT_GE(settings.getIntegerForKey("counter", -1), last);
    for (int i = 0; i <= last; ++i) {
        ASSERT_EQ(settings.getIntegerForKey("k" + std::to_string(i), -1), i) << "key k" << i;
    }
}

TEST_F(StoredSettingsTest, CorruptFileIsSetAsideAndTheStoreStartsEmpty) {
    // The third row needs the explicit length 16 to keep the NUL that ends the SQLite header
    // string. It looks like a database at first and goes wrong only past its first 16 bytes.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a few garbage bytes", std::string("not a database\n")},
        {"a page of garbage", std::string(4096, '\x5a')},
        {"a real header over garbage pages", std::string("SQLite format 3\0", 16) + std::string(8192, '\xff')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the ".corrupt" file of the previous row. If it stayed, the next bad file would
        // get a numbered name and the comparison below would read the wrong one.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        dir.write("settings.db", c.bytes);

        // Must exist before open() is called, since the warning is logged during that call.
        LogCapture log;
        StoredSettings settings;
        EXPECT_TRUE(settings.open(path()));
        EXPECT_EQ(log.warnings().size(), 1u);
        EXPECT_FALSE(settings.hasKey("anything"));
        EXPECT_EQ(readWholeFile(path() + ".corrupt"), c.bytes) << "the bad file is kept, not overwritten";

        // The replacement has to be a working file, not a fallback to memory: the value must
        // survive a close and reopen, and the warning count must stay at 1.
        settings.setStringForKey("fresh", "yes");
        settings.close();
        ASSERT_TRUE(settings.open(path()));
        EXPECT_EQ(settings.getStringForKey("fresh"), "yes");
        EXPECT_EQ(log.warnings().size(), 1u);
    }
}

// A taken ".corrupt" name is left alone and the new bad file goes to ".corrupt.1".
TEST_F(StoredSettingsTest, SecondCorruptFileDoesNotOverwriteTheFirst) {
    dir.write("settings.db", "first bad file");
    dir.write("settings.db.corrupt", "kept from before");
    StoredSettings settings;
    settings.open(path());
    EXPECT_EQ(readWholeFile(path() + ".corrupt"), "kept from before");
    EXPECT_EQ(readWholeFile(path() + ".corrupt.1"), "first bad file");
}

// Runs `body` in a child process whose files cannot grow (a full disk, as
// far as the child can tell) and answers its exit code.
int runWithFullDisk(const std::function<int()>& body) {
    pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // writes fail with EFBIG instead of killing the child
        // With a limit of zero, a write to a regular file fails while reads still work. The limit
        // holds for the child alone, so the parent can go on writing.
        struct rlimit limit = {0, 0};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal maps to 128 plus the signal number, for example 137 for SIGKILL
    // (9), so a crash cannot pass for the success code 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A disk that is full, a lock held by another writer: the file is intact and
// must stay where it is; only this run goes without it.
TEST_F(StoredSettingsTest, FailureThatIsNotCorruptionKeepsTheFile) {
    {
        StoredSettings settings;
        ASSERT_TRUE(settings.open(path()));
        settings.setStringForKey("main_bg_image_normal_tag", "wallpaper/mine.jpg");
    }
    // The lambda runs in the child, where a failed gtest check would not reach the parent's
    // results. Each condition therefore has its own code: 10 for an open that succeeded, 11 for a
    // wrong warning count, 12 for a value not kept in memory.
    const int code = runWithFullDisk([this] {
        LogCapture log;
        StoredSettings settings;
        if (settings.open(path())) return 10;  // it cannot have opened: the journal cannot grow
        if (log.warnings().size() != 1) return 11;
        settings.setStringForKey("k", "v");  // in memory for this run
        return settings.getStringForKey("k") == "v" ? 0 : 12;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(std::filesystem::exists(path() + ".corrupt")) << "an intact file was set aside";

    // Opened in the parent, which has no size limit, to show that the failed open left the stored
    // value in place.
    StoredSettings settings;
    ASSERT_TRUE(settings.open(path()));
    EXPECT_EQ(settings.getStringForKey("main_bg_image_normal_tag"), "wallpaper/mine.jpg");
}

TEST_F(StoredSettingsTest, DatabaseLockedByAnotherWriterIsLeftToIt) {
    // Another program's database in rollback-journal mode, mid-transaction.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
    // In rollback-journal mode an exclusive transaction shuts out readers as well as writers, so
    // the store cannot even look at the table. The row 'theirs' is committed before the lock,
    // 'pending' is written under it.
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA journal_mode=DELETE; CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value);"
                           "INSERT INTO settings VALUES('theirs', 'kept'); BEGIN EXCLUSIVE;"
                           "INSERT INTO settings VALUES('pending', 'yes');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        // The store is gone before the COMMIT below, so that commit also shows that neither the
        // failed open nor the destructor disturbed the other connection.
        LogCapture log;
        StoredSettings settings;
        EXPECT_FALSE(settings.open(path()));
        EXPECT_EQ(log.warnings().size(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(path() + ".corrupt"));
    EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK) << "the other writer failed";
    sqlite3_close(other);

    // With the lock released the same file opens normally, and the store reads both rows from a
    // table that it did not create.
    StoredSettings settings;
    ASSERT_TRUE(settings.open(path()));
    EXPECT_EQ(settings.getStringForKey("theirs"), "kept");
    EXPECT_EQ(settings.getStringForKey("pending"), "yes");
}

TEST_F(StoredSettingsTest, UnopenableFileFallsBackToMemoryWithOneWarning) {
    LogCapture log;
    StoredSettings settings;
    // SQLite can create a missing file but not the directories above it, so this open fails.
    EXPECT_FALSE(settings.open(dir.file("no/such/dir/settings.db")));
    EXPECT_EQ(log.warnings().size(), 1u);
    // An empty path marks a store that lives in memory, the same answer as before a first open().
    EXPECT_EQ(settings.getFilePath(), "");
    settings.setStringForKey("k", "v");
    EXPECT_EQ(settings.getStringForKey("k"), "v");
}

}  // namespace
