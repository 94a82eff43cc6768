/*
 * Checks that replacing a file leaves its complete old or complete new contents, whichever step of
 * the write goes wrong. The tests work in a folder of their own: they write a target, make a
 * chosen stage fail, then read the target back and list the folder to find leftover temporaries. A
 * fault that has been set stays in force for later writes until it is set to NONE. Cleaning up
 * stale temporaries is tested with names that match the pattern and names that narrowly miss it.
 * The last test kills a real writing process instead of using injected faults.
 */
#include "services/engine/storage/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>

#include "services/engine/storage/plist.h"
#include "storage_fixture.h"

namespace {

using engine::AtomicWriteStage;
using engine::setAtomicWriteFaultForTests;
using engine::writeFileAtomically;

// Gives "" both for an empty file and for one that cannot be read, so a test that must tell them
// apart calls getContents itself.
std::string contentsOf(const std::string& path) {
    std::string bytes;
    engine::FileUtils::getInstance()->getContents(path, bytes);
    return bytes;
}

class AtomicFileTest : public StorageTest {
  protected:
    void SetUp() override {
        StorageTest::SetUp();
        folder_ = root_ + "/files";
        // The folder has to exist beforehand, because an atomic write does not create missing
        // folders.
        ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(folder_));
        target_ = folder_ + "/game_info.plist";
    }
    std::string folder_;
    std::string target_;
};

TEST_F(AtomicFileTest, CreatesAndReplacesFiles) {
    ASSERT_TRUE(writeFileAtomically(target_, "first"));
    EXPECT_EQ(contentsOf(target_), "first");
    ASSERT_TRUE(writeFileAtomically(target_, "second, longer than the first"));
    EXPECT_EQ(contentsOf(target_), "second, longer than the first");
    ASSERT_TRUE(writeFileAtomically(target_, ""));
    // Filled beforehand so that the empty result is known to come from reading the file.
    std::string bytes = "not read";
    EXPECT_TRUE(engine::FileUtils::getInstance()->getContents(target_, bytes));
    EXPECT_EQ(bytes, "");
    // The target is the only entry after three writes, so none of them left its temporary behind.
    EXPECT_EQ(entriesOf(folder_), std::vector<std::string>{"game_info.plist"});
}

// The replacement is a new file renamed over the old one, so the old mode survives only if it is
// carried over. The mask 0777 drops the file type bits from the comparison.
TEST_F(AtomicFileTest, KeepsThePermissionsOfTheFileItReplaces) {
    ASSERT_TRUE(writeFileAtomically(target_, "first"));
    struct stat info {};
    ASSERT_EQ(::stat(target_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // Differs from the 0644 a new file gets, so losing the old mode would show.
    ASSERT_EQ(::chmod(target_.c_str(), 0640), 0);
    ASSERT_TRUE(writeFileAtomically(target_, "second"));
    ASSERT_EQ(::stat(target_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(AtomicFileTest, FailsWithALogLineWhenTheFolderIsMissingOrNoFileIsNamed) {
    // The first step already fails here, because there is no folder to make the temporary in.
    EXPECT_FALSE(writeFileAtomically(root_ + "/no/such/folder/file.plist", "x"));
    EXPECT_TRUE(logged("writeFileAtomically: creating the temporary file failed"));
    // A path ending in a slash leaves no file name to write to.
    EXPECT_FALSE(writeFileAtomically(folder_ + "/", "x"));
    EXPECT_TRUE(logged("names a folder"));
}

struct Interruption {
    const char* name;
    AtomicWriteStage stage;
    // The wording the log line uses for this stage.
    const char* step;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Interruption& c, std::ostream* os) {
    *os << c.name;
}

class AtomicFileInterruptionTest : public AtomicFileTest,
                                   public ::testing::WithParamInterface<Interruption> {};

TEST_P(AtomicFileInterruptionTest, LeavesTheOldFileAndNoTemporary) {
    const Interruption& c = GetParam();
    // Old and new contents differ in both letters and length, so a partly replaced file could not
    // pass for the old one.
    ASSERT_TRUE(writeFileAtomically(target_, "old contents"));
    setAtomicWriteFaultForTests(c.stage);
    EXPECT_FALSE(writeFileAtomically(target_, std::string(100000, 'n')));
    EXPECT_EQ(contentsOf(target_), "old contents");
    EXPECT_EQ(entriesOf(folder_), std::vector<std::string>{"game_info.plist"});
    EXPECT_TRUE(logged(std::string("writeFileAtomically: ") + c.step + " failed for '" + target_ + "'"));

    // No old file: nothing is left at all.
    const std::string fresh = folder_ + "/fresh.plist";
    // The fault is still set, so this write fails at the same stage, this time with no earlier
    // file to fall back on.
    EXPECT_FALSE(writeFileAtomically(fresh, "new"));
    EXPECT_EQ(entriesOf(folder_), std::vector<std::string>{"game_info.plist"});

    setAtomicWriteFaultForTests(AtomicWriteStage::NONE);
    // After a failure the same target can be written again: the broken attempt left nothing that
    // gets in the way.
    EXPECT_TRUE(writeFileAtomically(target_, "new contents"));
    EXPECT_EQ(contentsOf(target_), "new contents");
}

// Lists the stages up to and including the rename, where failing means the old file stays.
// SYNC_FOLDER comes after the rename and has a different outcome, so it is tested separately
// below.
INSTANTIATE_TEST_SUITE_P(
    Stages, AtomicFileInterruptionTest,
    ::testing::Values(
        Interruption{"createTemporary", AtomicWriteStage::CREATE_TEMPORARY, "creating the temporary file"},
        Interruption{"write", AtomicWriteStage::WRITE, "writing the temporary file"},
        Interruption{"syncFile", AtomicWriteStage::SYNC_FILE, "syncing the temporary file"},
        Interruption{"rename", AtomicWriteStage::RENAME, "renaming the temporary file over the target"}),
    [](const auto& test) { return std::string(test.param.name); });

// Once renamed, the new file is in place; a failed folder sync only means it may not be durable yet,
// and the caller hears about it.
TEST_F(AtomicFileTest, AFailedFolderSyncReportsFailureWithTheNewFileInPlace) {
    ASSERT_TRUE(writeFileAtomically(target_, "old contents"));
    setAtomicWriteFaultForTests(AtomicWriteStage::SYNC_FOLDER);
    // The result is false just as for the earlier stages, so false alone does not tell a caller
    // that the old contents are still there.
    EXPECT_FALSE(writeFileAtomically(target_, "new contents"));
    EXPECT_EQ(contentsOf(target_), "new contents");
    EXPECT_EQ(entriesOf(folder_), std::vector<std::string>{"game_info.plist"});
    EXPECT_TRUE(logged("writeFileAtomically: syncing the folder failed"));
}

// A stale name is a dot, a file name, ".tmp-" and exactly six letters or digits. Each kept name
// misses this in one way: five characters after the dash, no leading dot, no file name, a "!",
// seven characters, or another ending.
TEST_F(AtomicFileTest, StaleTemporariesOfOurNamesAreRemovedAndNothingElse) {
    const char* const stale[] = {".game_info.plist.tmp-AbC123", ".UserDefault.plist.tmp-x1y2z3",
                                 ".a.tmp-000000"};
    const char* const kept[] = {"game_info.plist",
                                ".game_info.plist.tmp-short",
                                "game_info.plist.tmp-ABCDEF",
                                ".tmp-ABCDEF",
                                ".a.tmp-ABC!EF",
                                ".a.tmp-ABCDEFG",
                                "game_info.plist.unreadable"};
    for (const char* name : stale) makeFile(std::string("files/") + name, "half a save");
    for (const char* name : kept) makeFile(std::string("files/") + name, "keep");
    // The name matches but lies one level down, and the clean-up does not go into sub-folders.
    makeFile("files/sub/.game_info.plist.tmp-AbC123", "in a sub-folder");
    // A folder is kept even when its name fits the pattern.
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(folder_ + "/.folder.tmp-ABCDEF"));

    EXPECT_EQ(engine::removeStaleTemporaries(folder_), 3);
    std::vector<std::string> left = entriesOf(folder_);
    // Folder listings come in no fixed order, so both lists are sorted before they are compared.
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected(std::begin(kept), std::end(kept));
    expected.push_back("sub");
    expected.push_back(".folder.tmp-ABCDEF");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(entriesOf(folder_ + "/sub"), std::vector<std::string>{".game_info.plist.tmp-AbC123"});
    EXPECT_TRUE(logged("removeStaleTemporaries: removed 3 temporary file(s) left by interrupted writes in '" +
                       folder_ + "'"));

    // Emptied so that the next check can show that a run with nothing to remove writes no log
    // line.
    lines_.clear();
    EXPECT_EQ(engine::removeStaleTemporaries(folder_ + "/"), 0);
    EXPECT_EQ(lines_, std::vector<std::string>{});
    // A folder that cannot be listed also counts as 0 removed; only the log line sets it apart
    // from a clean folder.
    EXPECT_EQ(engine::removeStaleTemporaries(root_ + "/missing"), 0);
    EXPECT_TRUE(logged("removeStaleTemporaries: cannot list '" + root_ + "/missing'"));
}

// A child rewrites the file in a loop and is killed at a different point of its writes each round; the
// file must always be one complete version.
TEST_F(AtomicFileTest, AProcessKilledWhileRewritingLeavesOneCompleteVersion) {
    std::vector<std::string> versions;
    for (int v = 0; v < 2; ++v) {
        engine::ValueMap map;
        map["version"] = v;
        // The versions differ in letter and length, 300000 times 'a' against 301000 times 'b', so
        // a mixture or a cut-off file equals neither.
        map["payload"] = std::string(300000 + v * 1000, static_cast<char>('a' + v));
        versions.push_back(engine::plist::serialize(map));
    }
    for (int round = 0; round < 12; ++round) {
        // Each round starts from a known complete version, whatever the killed child of the round
        // before left.
        ASSERT_TRUE(writeFileAtomically(target_, versions[0]));
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            // Begins with versions[1], since the file already holds versions[0], and then
            // alternates. The bound lets the child end by itself if it is never killed.
            for (int i = 0; i < 2000; ++i) {
                writeFileAtomically(target_, versions[static_cast<size_t>((i + 1) % 2)]);
                const char tick = 't';
                // One byte per finished write tells the parent how far the child has come.
                if (::write(pipeEnds[1], &tick, 1) != 1) break;
            }
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        // Let the child finish a round-dependent number of writes, then kill it mid-way through the next.
        for (int done = 0; done < round % 4 + 1; ++done) {
            // The parent waits for round % 4 + 1 bytes, so rounds 0 to 3 let one, two, three and
            // four writes finish, and then the pattern repeats.
            char tick;
            // If the child ends early, read returns 0 instead of blocking, because the parent has
            // already closed its own writing end.
            if (::read(pipeEnds[0], &tick, 1) != 1) break;
        }
        ::kill(child, SIGKILL);
        // The file is read only after waitpid has seen the child end, so it cannot change between
        // the kill and the checks.
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeEnds[0]);

        const std::string now = contentsOf(target_);
        // Only the target is checked. A killed write can leave its temporary in the folder, which
        // is what removeStaleTemporaries is for.
        ASSERT_TRUE(now == versions[0] || now == versions[1])
            << "round " << round << ": " << now.size() << " bytes";
        engine::Value parsed;
        ASSERT_TRUE(engine::plist::parse(now, parsed));
    }
}

}  // namespace
