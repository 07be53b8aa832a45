/*
 * Exercises the file helpers on a real file system, with a fresh temporary folder for each test.
 * The main concern is WriteFileAtomic: after a failed write the old content must still be there,
 * and no temporary may be left beside it, which the tests check by listing the folder. Failures
 * are provoked with real obstacles, such as a file used as a parent, a folder at the target, a
 * file-size limit and a read-only folder. Tests that change process or folder state put it back
 * before they check results. The last test covers temporaries whose writer died before it could
 * tidy up.
 */
#include "platform/services/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <sys/resource.h>
#include <unistd.h>

#include "tests/TempFolder.h"

namespace mm {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(Files, RoundTripIsBinarySafe) {
    TempFolder tmp;
    // The explicit length is needed: without it the string would end at the embedded zero byte,
    // after "a".
    const std::string bytes("a\0b\r\n\xff\x01 end", 11);
    ASSERT_TRUE(WriteFileAtomic(tmp / "blob.bin", bytes));
    EXPECT_EQ(ReadWholeFile(tmp / "blob.bin"), bytes);
    ASSERT_TRUE(WriteFileAtomic(tmp / "empty", ""));
    // An empty file reads as an empty string, which callers can tell from the nullopt of a file
    // that is missing.
    EXPECT_EQ(ReadWholeFile(tmp / "empty"), "");
    EXPECT_TRUE(FileExists(tmp / "empty"));
}

TEST(Files, MissingFileOrFolderReadsAsNothing) {
    TempFolder tmp;
    EXPECT_EQ(ReadWholeFile(tmp / "absent"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(tmp.path()), std::nullopt);
    EXPECT_FALSE(FileExists(tmp / "absent"));
    EXPECT_FALSE(FileExists(tmp.path()));
}

TEST(Files, OverwriteReplacesAndLeavesNoTemporary) {
    TempFolder tmp;
    ASSERT_TRUE(WriteFileAtomic(tmp / "save.json", "old content that is longer"));
    // The new content is shorter than the old, so a write over the old bytes without truncation
    // would leave a tail and show up here.
    ASSERT_TRUE(WriteFileAtomic(tmp / "save.json", "new"));
    EXPECT_EQ(ReadWholeFile(tmp / "save.json"), "new");
    EXPECT_EQ(tmp.Entries(), std::vector<std::string>{"save.json"});
}

TEST(Files, CreatesMissingParentFolders) {
    TempFolder tmp;
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(tmp.path() / "a" / "b" / "c.json", "{}", &error)) << error;
    EXPECT_EQ(ReadWholeFile(tmp.path() / "a" / "b" / "c.json"), "{}");
}

TEST(Files, ParentThatIsAFileFailsWithReason) {
    TempFolder tmp;
    ASSERT_TRUE(WriteFileAtomic(tmp / "plain", "keep me"));
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(tmp.path() / "plain" / "child.json", "x", &error));
    EXPECT_NE(error.find("plain"), std::string::npos) << error;
    EXPECT_EQ(ReadWholeFile(tmp / "plain"), "keep me");
    EXPECT_EQ(tmp.Entries(), std::vector<std::string>{"plain"});
}

TEST(Files, FolderInTheWayIsNotReplacedAndTemporaryIsRemoved) {
    TempFolder tmp;
    fs::create_directory(tmp / "save.json");
    // Something inside the folder lets the test see that the failed write left its content alone
    // as well.
    ASSERT_TRUE(WriteFileAtomic(tmp.path() / "save.json" / "inner", "inside"));
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(tmp / "save.json", "x", &error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_EQ(ReadWholeFile(tmp.path() / "save.json" / "inner"), "inside");
    EXPECT_EQ(tmp.Entries(), std::vector<std::string>{"save.json"});
}

// A disk that fills up half-way through the write: the file-size limit makes write() fail after a few bytes.
TEST(Files, FailedWriteKeepsOldContent) {
    TempFolder tmp;
    ASSERT_TRUE(WriteFileAtomic(tmp / "save.json", "old"));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the size limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // lets write() fail with an error instead, so this must come before the limit is lowered.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers the soft limit alone; the hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // The result is kept for later instead of being checked here, so that the limit and then the
    // signal handler are restored first. 4096 bytes against a limit of 64 can't fit.
    bool written = WriteFileAtomic(tmp / "save.json", std::string(4096, 'n'), &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_NE(error.find("save.json"), std::string::npos) << error;
    EXPECT_EQ(ReadWholeFile(tmp / "save.json"), "old");
    EXPECT_EQ(tmp.Entries(), std::vector<std::string>{"save.json"});
}

TEST(Files, ReadOnlyFolderKeepsOldContent) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    TempFolder tmp;
    ASSERT_TRUE(WriteFileAtomic(tmp / "save.json", "old"));
    // Without write permission on the folder no entry can be created or renamed in it, though
    // save.json itself stays writable. A write straight into the old file would therefore succeed
    // and fail this test.
    fs::permissions(tmp.path(), fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(tmp / "save.json", "new", &error));
    // Restored before the checks, and so that the temporary folder can be emptied again.
    fs::permissions(tmp.path(), fs::perms::owner_all);
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_EQ(ReadWholeFile(tmp / "save.json"), "old");
    EXPECT_EQ(tmp.Entries(), std::vector<std::string>{"save.json"});
}

TEST(Files, DeleteFile) {
    TempFolder tmp;
    // A file that is already absent counts as deleted.
    EXPECT_TRUE(DeleteFile(tmp / "absent"));
    ASSERT_TRUE(WriteFileAtomic(tmp / "gone", "x"));
    EXPECT_TRUE(DeleteFile(tmp / "gone"));
    EXPECT_FALSE(fs::exists(tmp / "gone"));
    fs::create_directory(tmp / "folder");
    // The folder is empty, a case where a plain filesystem remove would succeed, so this shows
    // that folders are refused.
    EXPECT_FALSE(DeleteFile(tmp / "folder"));
    EXPECT_TRUE(fs::is_directory(tmp / "folder"));
}

TEST(Files, PathJoin) {
    struct Case {
        const char* a;
        const char* b;
        const char* joined;
    };
    // One slash joins the parts, with none doubled after "data/" and none added after an empty
    // first part. An absolute second part replaces the first.
    for (const Case& c :
         {Case{"data", "save.json", "data/save.json"}, Case{"data/", "save.json", "data/save.json"},
          Case{"", "save.json", "save.json"}, Case{"data", "/abs/x", "/abs/x"}, Case{"a/b", "c/d", "a/b/c/d"}}) {
        EXPECT_EQ(PathJoin(c.a, c.b), c.joined) << c.a << " + " << c.b;
    }
}

}  // namespace
}  // namespace mm

namespace mm {
namespace {

// Temporaries of a writer that was killed mid-write go at the next start; a running writer's stay, and
// so does everything that only looks like a temporary.
TEST(Files, StaleTemporariesOfDeadWritersAreRemoved) {
    TempFolder tmp;
    // The child leaves through _exit, so it runs none of the exit handlers it inherited from the
    // test program. It has to be waited for, since an ended child keeps its id until its parent
    // collects it.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);  // its id now names no process
    // The parent of the test process serves as a running writer other than the test itself.
    const std::string dead = std::to_string(child), live = std::to_string(::getppid());
    const std::vector<std::string> stale = {"SavedGame.json.tmp-" + dead + "-1", "settings.json.tmp-" + dead + "-12"};
    // A stale name needs a file name, ".tmp-", the id of a dead process, "-" and a number. These
    // miss in turn: no suffix, a live process, no number, a number that isn't one, and no file
    // name in front.
    const std::vector<std::string> kept = {"SavedGame.json", "settings.json.tmp-" + live + "-3", "notes.tmp-" + dead,
                                           "a.tmp-" + dead + "-x", ".tmp-" + dead + "-1"};
    for (const std::string& name : stale) ASSERT_TRUE(WriteFileAtomic(tmp / name, "half"));
    for (const std::string& name : kept) ASSERT_TRUE(WriteFileAtomic(tmp / name, "keep"));
    EXPECT_EQ(RemoveStaleTemporaries(tmp.path()), 2);
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> left = tmp.Entries();
    // Both lists are sorted, so the order in which the folder is listed doesn't matter.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(RemoveStaleTemporaries(tmp.path() / "absent"), 0);
}

}  // namespace
}  // namespace mm
