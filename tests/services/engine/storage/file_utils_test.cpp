/*
 * Checks how names are turned into full paths, and how files, property lists and folders are read,
 * written and removed through the shared FileUtils object. Lookup goes to the writable folder
 * first and then through the search paths in order, and a name once found is remembered, so
 * several tests change files or folders and look again. Failed reads are told apart as absent or
 * unreadable, with injected errors standing in for real ones. Much of this is table-driven: a
 * small struct describes a case, and the folders are built afresh for each one under the fixture's
 * root_.
 */
#include "services/engine/storage/file_utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "services/engine/storage/atomic_file.h"
#include "storage_fixture.h"

namespace {

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

class FileUtilsTest : public StorageTest {
  protected:
    // Asks for the instance on each call instead of keeping it, so a test may destroy the instance
    // and go on with a new one.
    FileUtils* files() { return FileUtils::getInstance(); }
};

TEST_F(FileUtilsTest, WritableFolderIsCreatedAndEndsWithASlash) {
    files()->setWritablePath(root_ + "/deep/new/folder");
    EXPECT_EQ(files()->getWritablePath(), root_ + "/deep/new/folder/");
    EXPECT_TRUE(std::filesystem::is_directory(root_ + "/deep/new/folder"));
    // A slash that is already there is not doubled.
    files()->setWritablePath(root_ + "/deep/new/folder/");
    EXPECT_EQ(files()->getWritablePath(), root_ + "/deep/new/folder/");
}

TEST_F(FileUtilsTest, AWritableFolderThatCannotBeMadeKeepsTheOldOne) {
    const std::string before = files()->getWritablePath();
    // A plain file cannot hold a folder, so creating blocker/inside has to fail.
    const std::string blocker = makeFile("blocker", "a file, not a folder");
    files()->setWritablePath(blocker + "/inside");
    EXPECT_EQ(files()->getWritablePath(), before);
    // An empty path is refused as well, with a log line of its own.
    files()->setWritablePath("");
    EXPECT_EQ(files()->getWritablePath(), before);
    EXPECT_TRUE(logged("FileUtils: the writable folder"));
    EXPECT_TRUE(logged("FileUtils: an empty writable folder was refused"));
}

struct Lookup {
    const char* name;
    // The three flags say which folders get a copy of the file for this case.
    bool inWritable;
    bool inFirst;
    bool inSecond;
    const char* expectedFolder;  // "" when not found
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Lookup& c, std::ostream* os) {
    *os << c.name;
}

class SearchOrderTest : public FileUtilsTest, public ::testing::WithParamInterface<Lookup> {};

// Each copy contains the name of its folder, so the text read back shows which one was chosen. The
// path, the existence check and the contents must all agree on it.
TEST_P(SearchOrderTest, WritableFolderFirstThenSearchPathsInOrder) {
    const Lookup& c = GetParam();
    files()->setSearchPaths({root_ + "/first", root_ + "/second"});
    if (c.inWritable) makeFile("writable/parameters/Rooms.xml", "writable");
    if (c.inFirst) makeFile("first/parameters/Rooms.xml", "first");
    if (c.inSecond) makeFile("second/parameters/Rooms.xml", "second");
    // An expectedFolder of "" stands for not found, which the lookup reports as an empty path
    // rather than as a folder plus the name.
    const std::string expected =
        *c.expectedFolder ? root_ + "/" + c.expectedFolder + "/parameters/Rooms.xml" : std::string();
    EXPECT_EQ(files()->fullPathForFilename("parameters/Rooms.xml"), expected);
    EXPECT_EQ(files()->isFileExist("parameters/Rooms.xml"), *c.expectedFolder != '\0');
    EXPECT_EQ(files()->getStringFromFile("parameters/Rooms.xml"), c.expectedFolder);
}

INSTANTIATE_TEST_SUITE_P(Table, SearchOrderTest,
                         ::testing::Values(Lookup{"everywhere", true, true, true, "writable"},
                                           Lookup{"downloadedOnly", true, false, false, "writable"},
                                           Lookup{"bothSearchPaths", false, true, true, "first"},
                                           Lookup{"secondOnly", false, false, true, "second"},
                                           Lookup{"nowhere", false, false, false, ""}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(FileUtilsTest, SearchPathsCanBeAddedInFrontOrBehind) {
    files()->addSearchPath(root_ + "/b");
    files()->addSearchPath(root_ + "/c/");
    // The flag puts the folder in front of those already there, so a comes before b and c although
    // it was added last.
    files()->addSearchPath(root_ + "/a", true);
    // Each path is stored with one closing slash, whether it was given with one or not. None of
    // the folders exists yet, so adding a path does not require it to.
    EXPECT_EQ(files()->getSearchPaths(),
              (std::vector<std::string>{root_ + "/a/", root_ + "/b/", root_ + "/c/"}));
    makeFile("b/x.txt", "b");
    makeFile("a/x.txt", "a");
    EXPECT_EQ(files()->getStringFromFile("x.txt"), "a");
    // Replaces the whole list. The name was just found in a, and that answer must not outlive the
    // change.
    files()->setSearchPaths({root_ + "/b"});
    EXPECT_EQ(files()->getStringFromFile("x.txt"), "b");
}

// A found name is remembered; only what can change where it resolves forgets it.
TEST_F(FileUtilsTest, AFoundNameIsRememberedUntilTheFoldersOrTheirFilesChangeHere) {
    files()->setWritablePath(root_ + "/writable");
    files()->setSearchPaths({root_ + "/assets"});
    // If a miss were remembered, the file made on the next line would not be found without a
    // purge.
    EXPECT_EQ(files()->fullPathForFilename("x.txt"), "") << "nothing found is not remembered";
    makeFile("assets/x.txt", "bundled");
    EXPECT_EQ(files()->fullPathForFilename("x.txt"), root_ + "/assets/x.txt");

    // Shadowed behind the engine's back, the name still resolves as it did, until told.
    std::ofstream(root_ + "/writable/x.txt") << "downloaded";
    EXPECT_EQ(files()->fullPathForFilename("x.txt"), root_ + "/assets/x.txt");
    // Once the remembered path is dropped, the search runs again and meets the writable folder
    // first.
    files()->purgeCachedEntries();
    EXPECT_EQ(files()->fullPathForFilename("x.txt"), root_ + "/writable/x.txt");
    // Any atomic write the engine makes is noticed, whoever makes it (a saved picture, not only FileUtils).
    std::filesystem::remove(root_ + "/writable/x.txt");
    files()->purgeCachedEntries();
    EXPECT_EQ(files()->fullPathForFilename("x.txt"), root_ + "/assets/x.txt");
    // Written without going through FileUtils, yet the remembered assets path must give way to the
    // new file in the writable folder.
    ASSERT_TRUE(engine::writeFileAtomically(root_ + "/writable/x.txt", "saved"));
    EXPECT_EQ(files()->fullPathForFilename("x.txt"), root_ + "/writable/x.txt");

    // The changes run in order and each starts from what the one before left: the first removes
    // the writable copy, the second writes it again, the third removes it once more. Moving an
    // entry changes what the others test.
    struct Change {
        const char* what;
        std::function<void()> change;
        std::string expected;
    } const changes[] = {
        {"removing through FileUtils", [this] { files()->removeFile(root_ + "/writable/x.txt"); },
         root_ + "/assets/x.txt"},
        {"writing through FileUtils",
         [this] { files()->writeStringToFile("new", root_ + "/writable/x.txt"); }, root_ + "/writable/x.txt"},
        {"other search paths",
         [this] {
             makeFile("other/x.txt", "other");
             files()->removeFile(root_ + "/writable/x.txt");
             // Makes the name resolve to the assets copy and be remembered there, so that
             // setSearchPaths is what has to forget it.
             files()->fullPathForFilename("x.txt");
             files()->setSearchPaths({root_ + "/other"});
         },
         root_ + "/other/x.txt"},
        {"another writable folder",
         [this] {
             makeFile("second/x.txt", "second");
             // The new writable folder is searched before /other, so its copy wins although the
             // search paths stay as they are.
             files()->setWritablePath(root_ + "/second");
         },
         root_ + "/second/x.txt"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(files()->fullPathForFilename("x.txt"), c.expected);
    }
    // A read always looks afresh: a file gone behind the cache's back is absent, not unreadable.
    std::filesystem::remove(root_ + "/second/x.txt");
    std::string out;
    // The remembered path leads to the file just removed, so the read has to search again and
    // finds the copy in /other.
    EXPECT_EQ(files()->readFile("x.txt", out), engine::FileRead::READ) << "found again in the search path";
    std::filesystem::remove(root_ + "/other/x.txt");
    // With that copy gone too, no folder holds the file, and the answer is ABSENT rather than an
    // error on the remembered path.
    EXPECT_EQ(files()->readFile("x.txt", out), engine::FileRead::ABSENT);
}

TEST_F(FileUtilsTest, AbsolutePathsPassThroughWhenTheyExist) {
    const std::string path = makeFile("elsewhere/file.txt", "here");
    EXPECT_EQ(files()->fullPathForFilename(path), path);
    // An absolute path is not searched for elsewhere: if it does not exist, the result is empty.
    EXPECT_EQ(files()->fullPathForFilename(root_ + "/elsewhere/missing.txt"), "");
    EXPECT_EQ(files()->fullPathForFilename(root_ + "/elsewhere"), "");  // a folder is not a file
    EXPECT_EQ(files()->fullPathForFilename(""), "");
}

struct DotDot {
    // Serves as the looked-up path and as the name of the case in listings.
    const char* name;
    bool found;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DotDot& c, std::ostream* os) {
    *os << c.name;
}

class RelativeSegmentsTest : public FileUtilsTest, public ::testing::WithParamInterface<DotDot> {};

// The assets folder sits beside a secret file; no relative name may reach it through the lookup.
TEST_P(RelativeSegmentsTest, DotDotNeverClimbsOutOfTheLookedUpFolder) {
    // The file outside and the decoy inside share a name but not their contents, so reading shows
    // which of them a path reached.
    makeFile("secret.txt", "secret");
    makeFile("assets/secret.txt", "decoy");
    makeFile("assets/fonts/a.ttf", "font");
    files()->setSearchPaths({root_ + "/assets"});
    const DotDot& c = GetParam();
    // Whether dots are allowed depends on where the path leads, not on their being there:
    // fonts/../secret.txt stays inside and finds the decoy.
    EXPECT_EQ(files()->isFileExist(c.name), c.found);
    EXPECT_NE(files()->getStringFromFile(c.name), "secret");
    if (!c.found) {
        EXPECT_TRUE(logged("climbs out of the folder"));
    }
}

// fonts/../../secret.txt goes down one folder and up two, so it leaves the folder although it
// begins inside. The one naming ../writable steps out and comes back to the level of the outer
// file.
INSTANTIATE_TEST_SUITE_P(Table, RelativeSegmentsTest,
                         ::testing::Values(DotDot{"fonts/../fonts/a.ttf", true},
                                           DotDot{"./fonts//a.ttf", true},
                                           DotDot{"fonts/../secret.txt", true},
                                           DotDot{"../secret.txt", false},
                                           DotDot{"fonts/../../secret.txt", false},
                                           DotDot{"../writable/../secret.txt", false}, DotDot{"..", false}));

TEST_F(FileUtilsTest, ContentsTellMissingFromEmpty) {
    makeFile("writable/empty.txt", "");
    // The length 4 is given because the bytes include a zero, where a plain C string would end
    // after the first letter.
    makeFile("writable/binary.bin", std::string("a\0b\xff", 4));
    std::string out = "stale";
    EXPECT_TRUE(files()->getContents("empty.txt", out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(files()->getContents("binary.bin", out));
    EXPECT_EQ(out, std::string("a\0b\xff", 4));
    out = "stale";
    // The result tells a missing file from an empty one, as out is "" in both cases.
    // getStringFromFile has only the text to return, so there the two look alike.
    EXPECT_FALSE(files()->getContents("missing.txt", out));
    EXPECT_EQ(out, "");
    EXPECT_EQ(files()->getStringFromFile("missing.txt"), "");
}

struct Read {
    const char* name;
    std::function<std::string(StorageTest&)> prepare;  // makes what is read; returns the name to read
    engine::FileRead expected;
    // The system's message for the error, or a text about a folder in the way; it stays empty for
    // READ and ABSENT.
    const char* reason;  // on UNREADABLE
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Read& c, std::ostream* os) {
    *os << c.name;
}

class ReadResultTest : public FileUtilsTest, public ::testing::WithParamInterface<Read> {};

// A caller that takes "cannot read" for "no file" writes over what it could not read.
TEST_P(ReadResultTest, TellsAbsentFromUnreadable) {
    const Read& c = GetParam();
    const std::string name = c.prepare(*this);
    // Both strings start out filled, so the test shows that they are cleared when nothing was read
    // and that an old reason does not linger.
    std::string out = "stale";
    std::string reason = "stale";
    EXPECT_EQ(files()->readFile(name, out, &reason), c.expected);
    EXPECT_EQ(reason, c.reason);
    if (c.expected != engine::FileRead::READ) {
        EXPECT_EQ(out, "");
    }
    // getContents folds the three results into two: absent and unreadable both come back as false.
    EXPECT_EQ(files()->getContents(name, out), c.expected == engine::FileRead::READ);
}

// A valid property list whose root is true rather than a dictionary, so it can be read without
// fault and still yields no value map.
std::string savedFile(StorageTest& test) {
    return test.makeFile("writable/game_info.plist", "<plist><true/></plist>");
}

// The file exists and is readable; the error is injected for this one path and step. This works
// for a root user too, whom permission bits would not stop. The fault outlasts one read, as the
// table's test reads the file twice.
std::string failingAt(StorageTest& test, engine::FileReadStep step, int error) {
    const std::string path = savedFile(test);
    engine::setFileReadFaultForTests(path, step, error);
    return path;
}

// A missing parent folder counts as ABSENT just like a missing file. A folder in the file's place
// and the errors EACCES, EMFILE and EIO are UNREADABLE, since something is there and writing over
// it could lose data.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadResultTest,
    ::testing::Values(
        Read{"present", savedFile, engine::FileRead::READ, ""},
        Read{"presentByRelativeName",
             [](StorageTest& fixture) {
                 savedFile(fixture);
                 return std::string("game_info.plist");
             },
             engine::FileRead::READ, ""},
        Read{"absent", [](StorageTest& fixture) { return fixture.writable() + "game_info.plist"; },
             engine::FileRead::ABSENT, ""},
        Read{"absentFolder", [](StorageTest& fixture) { return fixture.writable() + "gone/game_info.plist"; },
             engine::FileRead::ABSENT, ""},
        Read{"absentByRelativeName", [](StorageTest&) { return std::string("game_info.plist"); },
             engine::FileRead::ABSENT, ""},
        Read{"folderInItsPlace",
             [](StorageTest& fixture) {
                 // Making a file below this path turns game_info.plist itself into a folder.
                 fixture.makeFile("writable/game_info.plist/inside", "x");
                 return fixture.writable() + "game_info.plist";
             },
             engine::FileRead::UNREADABLE, "a folder stands in its place"},
        Read{"noPermission",
             [](StorageTest& fixture) { return failingAt(fixture, engine::FileReadStep::OPEN, EACCES); },
             engine::FileRead::UNREADABLE, "Permission denied"},
        Read{"tooManyOpenFiles",
             [](StorageTest& fixture) { return failingAt(fixture, engine::FileReadStep::OPEN, EMFILE); },
             engine::FileRead::UNREADABLE, "Too many open files"},
        Read{"ioError",
             [](StorageTest& fixture) { return failingAt(fixture, engine::FileReadStep::READ, EIO); },
             engine::FileRead::UNREADABLE, "Input/output error"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FileUtilsTest, AnUnreadablePropertyListSaysSoInsteadOfMissing) {
    const std::string path = failingAt(*this, engine::FileReadStep::OPEN, EACCES);
    // The caller gets the same empty map as for a missing file, so the log line is the only place
    // where the difference shows.
    EXPECT_TRUE(files()->getValueMapFromFile(path).empty());
    EXPECT_TRUE(
        logged("FileUtils: '" + path + "' cannot be read (Permission denied); using an empty dictionary"));
    // Lifts the injected error, so the next read gets to the real contents.
    engine::setFileReadFaultForTests("", engine::FileReadStep::OPEN, 0);
    EXPECT_EQ(files()->getValueMapFromFile(path), (ValueMap{}));  // a <true/> root, not a dictionary
    EXPECT_TRUE(logged("does not hold a dictionary"));
}

TEST_F(FileUtilsTest, WritesStringsAtomicallyToFullPaths) {
    const std::string path = writable() + "downloaded.json";
    ASSERT_TRUE(files()->writeStringToFile("{\"a\":1}", path));
    // Written by full path and read back by bare name, which works because the writable folder is
    // part of the lookup.
    EXPECT_EQ(files()->getStringFromFile("downloaded.json"), "{\"a\":1}");
    // Writing does not create missing folders on the way; it fails instead.
    EXPECT_FALSE(files()->writeStringToFile("x", writable() + "missing/folder/file"));
}

// The map mixes whole numbers, nested and empty dictionaries, a key outside ASCII and a fraction.
// Comparing the whole maps means that none of these may be lost or changed on the way through the
// file.
TEST_F(FileUtilsTest, PropertyListFilesRoundTrip) {
    ValueMap save;
    save["current_gold"] = 300;
    save["cleared_stages"] = ValueMap{{"1時間目", Value(ValueMap{{"clear_state", Value(5)}})}};
    save["equipped_gear"] = ValueMap{};
    // Needs double precision: near 1.7 billion a float can only hold steps of 128, so the half
    // would disappear.
    save["last_absolute_time"] = 1700000000.5;
    ASSERT_TRUE(files()->writeValueMapToFile(save, writable() + "game_info.plist"));
    EXPECT_EQ(files()->getValueMapFromFile("game_info.plist"), save);

    // The empty list inside must come back as an empty list and not be dropped, or the items after
    // it would move up.
    const ValueVector list{Value("a"), Value(ValueVector{}), Value(2)};
    ASSERT_TRUE(files()->writeValueVectorToFile(list, writable() + "list.plist"));
    EXPECT_EQ(files()->getValueVectorFromFile("list.plist"), list);
}

struct BadPlist {
    const char* name;
    const char* contents;  // nullptr: no file
    const char* logLine;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadPlist& c, std::ostream* os) {
    *os << c.name;
}

class BadPlistFileTest : public FileUtilsTest, public ::testing::WithParamInterface<BadPlist> {};

TEST_P(BadPlistFileTest, GivesAnEmptyContainerAndALogLine) {
    const BadPlist& c = GetParam();
    // With nullptr no file is made at all, which is a different case from a file with nothing in
    // it.
    if (c.contents) makeFile("writable/game_info.plist", c.contents);
    EXPECT_TRUE(files()->getValueMapFromFile("game_info.plist").empty());
    EXPECT_TRUE(logged(c.logLine)) << c.logLine;
}

// In the torn case the text stops inside the number. The half-read dictionary is thrown away as a
// whole, so no caller sees a gold value of 3.
INSTANTIATE_TEST_SUITE_P(
    Table, BadPlistFileTest,
    ::testing::Values(
        BadPlist{"missing", nullptr, "FileUtils: 'game_info.plist' is missing; using an empty dictionary"},
        BadPlist{"empty", "", "FileUtils: 'game_info.plist' is not a valid property list"},
        BadPlist{"torn", "<plist><dict><key>current_gold</key><integer>3", "is not a valid property list"},
        BadPlist{"arrayRoot", "<plist><array/></plist>", "does not hold a dictionary"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FileUtilsTest, FoldersAreCreatedFoundAndRemovedRecursively) {
    const std::string folder = writable() + "assets/fonts";
    // Creates assets as well as fonts: both levels are missing at this point.
    EXPECT_TRUE(files()->createDirectory(folder));
    // Asking for a folder that exists counts as success, so callers need not check first.
    EXPECT_TRUE(files()->createDirectory(folder));  // already there
    // Folders are found by relative name as well as by full path, while isFileExist says no to
    // them.
    EXPECT_TRUE(files()->isDirectoryExist("assets/fonts"));
    EXPECT_TRUE(files()->isDirectoryExist(folder));
    EXPECT_FALSE(files()->isFileExist("assets/fonts"));
    makeFile("writable/assets/fonts/a.ttf", "font");

    // A link inside the removed tree is removed, not followed.
    makeFile("outside/keep.txt", "keep");
    // If the removal went through the link, it would delete keep.txt, which lies outside the tree.
    std::filesystem::create_directory_symlink(root_ + "/outside", folder + "/link");

    EXPECT_TRUE(files()->removeDirectory(writable() + "assets"));
    EXPECT_FALSE(files()->isDirectoryExist("assets"));
    EXPECT_TRUE(std::filesystem::exists(root_ + "/outside/keep.txt"));
    // A second removal reports failure, unlike creating a folder twice.
    EXPECT_FALSE(files()->removeDirectory(writable() + "assets"));
    EXPECT_TRUE(logged("is not a folder"));
}

TEST_F(FileUtilsTest, RemovingFiles) {
    const std::string path = makeFile("writable/old.txt", "x");
    EXPECT_TRUE(files()->removeFile(path));
    EXPECT_FALSE(files()->isFileExist("old.txt"));
    // Removing a file that is already gone returns false and is logged.
    EXPECT_FALSE(files()->removeFile(path));
    EXPECT_TRUE(logged("FileUtils: cannot remove the file"));
}

TEST_F(FileUtilsTest, DefaultWritableFolderIsTheWorkingDirectory) {
    // Drops the instance the fixture has set up, so files() makes a new one whose writable folder
    // nobody has chosen yet.
    FileUtils::destroyInstance();
    char buffer[4096];
    ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
    EXPECT_EQ(files()->getWritablePath(), std::string(buffer) + "/");
}

}  // namespace

namespace {

// A search folder given relative to the working directory, as a command line gives one: what is found
// there reads back by its full path, from wherever that path was handed on to.
TEST_F(FileUtilsTest, ARelativeSearchFolderGivesFullPathsThatReadBack) {
    const std::string path = makeFile("pack/rules/file.txt", "found");
    char previous[4096];
    // The working directory belongs to the whole process, so it is saved here and put back below;
    // otherwise later tests would run from root_.
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(root_.c_str()), 0);
    // Given while the working directory is root_, so the folder meant is root_/pack.
    files()->setSearchPaths({"pack"});
    const std::string full = files()->fullPathForFilename("rules/file.txt");
    // These checks use EXPECT, so a mismatch does not end the test before the working directory is
    // restored.
    EXPECT_EQ(full, path);
    EXPECT_EQ(files()->getStringFromFile(full), "found");
    ASSERT_EQ(::chdir(previous), 0);
    // From here "pack" would name another place, so the search path must have been made absolute
    // when it was set.
    EXPECT_EQ(files()->getStringFromFile("rules/file.txt"), "found") << "the folder stays where it was given";
}

}  // namespace
